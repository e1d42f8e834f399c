#include "game/services/native_types.h"

#include "engine/assets/registry.h"
#include "game/services/big_baner_assistant.h"
#include "game/services/cross_promotion_controller.h"
#include "game/services/house_ad_button_assistant.h"
#include "game/services/ranking_button_assistant.h"
#include "game/services/ranking_label.h"
#include "game/services/title_ad_button_assistant.h"
#include "game/services/tweet_button_assistant.h"
#include "game/services/tweet_button_on_mission_result.h"

namespace st {

void registerNativeTypes(eng::ComponentRegistry& registry) {
    registry.add<HouseAdButtonAssistant>("HouseAdButtonAssistant");
    registry.add<TitleAdButtonAssistant>("TitleAdButtonAssistant");
    registry.add<BigBanerAssistant>("BigBanerAssistant");
    registry.add<CrossPromotionController>("CrossPromotionController");
    registry.add<CrossPromotionButton>("CrossPromotionButton");
    registry.add<RankingLabel>("RankingLabel");
    registry.add<RankingButtonAssistant>("RankingButtonAssistant");
    registry.add<TweetButtonAssistant>("TweetButtonAssistant");
    registry.add<TweetButtonOnMissionResult>("TweetButtonOnMissionResult");
}

}  // namespace st
