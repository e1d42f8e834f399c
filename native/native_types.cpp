/*
 * Registers this folder's component classes under text names in the registry the caller passes in,
 * keeping no state of its own.
 */
#include "native/native_types.h"

#include "engine/assets/registry.h"
#include "native/big_baner_assistant.h"
#include "native/cross_promotion_controller.h"
#include "native/house_ad_button_assistant.h"
#include "native/ranking_button_assistant.h"
#include "native/ranking_label.h"
#include "native/title_ad_button_assistant.h"
#include "native/tweet_button_assistant.h"
#include "native/tweet_button_on_mission_result.h"

namespace st {

void registerNativeTypes(eng::ComponentRegistry& registry) {
    // The text is the lookup key and is separate from the class name. Renaming a class does not
    // change its key, and changing a key breaks whatever still asks for the old one.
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
