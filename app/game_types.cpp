#include "app/game_types.h"

#include "app/back_title_button_assistant.h"
#include "app/button_assistant.h"
#include "app/button_collider.h"
#include "app/scene_move_button.h"
#include "app/select_home_button.h"
#include "app/to_stage_select_button_assistant.h"
#include "audio/sound_button_assistant.h"
#include "data/data_types.h"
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

void registerGameTypes(eng::ComponentRegistry& registry) {
    registerDataTypes(registry);
    registry.add<ButtonAssistant>("ButtonAssistant");
    registry.add<ButtonCollider>("ButtonCollider");
    registry.add<BackTitleButtonAssistant>("BackTitleButtonAssistant");
    registry.add<ToStageSelectButtonAssistant>("ToStageSelectButtonAssistant");
    registry.add<SelectHomeButton>("SelectHomeButton");
    registry.add<SceneMoveButton>("SceneMoveButton");
    registry.add<SoundButtonAssistant>("SoundButtonAssistant");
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
