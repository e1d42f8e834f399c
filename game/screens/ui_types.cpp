/*
 * Ties text names to the component classes of the interface, so that a registry knows them by
 * name. The single function is a flat list with one add call per class and keeps no state of its
 * own; the result lives in the registry passed in. Each call names its class as a template
 * argument, which is why the headers of all these classes are included above.
 */
#include "game/screens/ui_types.h"

#include "engine/assets/registry.h"
#include "game/screens/best_label.h"
#include "game/screens/button_row.h"
#include "game/screens/coin_plate_centre.h"
#include "game/screens/countdown_text.h"
#include "game/screens/current_player_picture.h"
#include "game/screens/first_clear_after_video.h"
#include "game/screens/first_clear_popup.h"
#include "game/screens/game_coin_label.h"
#include "game/screens/game_help.h"
#include "game/screens/game_score_label.h"
#include "game/screens/game_stage_no_label.h"
#include "game/screens/help_button_assistant.h"
#include "game/screens/ingame_coin_label.h"
#include "game/screens/inside_card.h"
#include "game/screens/label_coin.h"
#include "game/screens/mission_stage_label.h"
#include "game/screens/mode_best_label.h"
#include "game/screens/mode_controller.h"
#include "game/screens/mode_pages.h"
#include "game/screens/noti_gacha.h"
#include "game/screens/noti_skin.h"
#include "game/screens/pause_button_assistant.h"
#include "game/screens/play_feedback.h"
#include "game/screens/popup_choice_button.h"
#include "game/screens/result_button.h"
#include "game/screens/result_controller.h"
#include "game/screens/result_label.h"
#include "game/screens/result_navigation_buttons.h"
#include "game/screens/result_ui_switcher.h"
#include "game/screens/resume_button_assistant.h"
#include "game/screens/second_bonus_coin_popup.h"
#include "game/screens/stage_frame.h"
#include "game/screens/title30s_time_attack_button_assistant.h"
#include "game/screens/title60s_time_attack_button_assistant.h"
#include "game/screens/title_best_label.h"
#include "game/screens/title_button.h"
#include "game/screens/title_controller.h"
#include "game/screens/title_game_start_button_assistant.h"
#include "game/screens/title_help.h"
#include "game/screens/title_normal_button_assistant.h"
#include "game/screens/title_record_label.h"
#include "game/screens/title_stage_button_assistant.h"
#include "game/screens/title_stage_no_button_assistant.h"
#include "game/screens/title_time_attack_button_assistant.h"
#include "game/screens/tutorial.h"
#include "game/screens/video_pop_up_button.h"

namespace st {

// A new component of this layer needs two edits, its include and its add call. The compiler
// notices a missing include, but a missing add call builds without complaint and merely leaves the
// name out of this list.
void registerUiTypes(eng::ComponentRegistry& registry) {
    // The name is a separate literal, not derived from the class. It is spelled like the class
    // throughout this list, but nothing checks that: renaming a class leaves its old name
    // registered, and a misspelt name still compiles.
    registry.add<GameScoreLabel>("GameScoreLabel");
    registry.add<GameCoinLabel>("GameCoinLabel");
    registry.add<GameStageNoLabel>("GameStageNoLabel");
    registry.add<MissionStageLabel>("MissionStageLabel");
    registry.add<IngameCoinLabel>("IngameCoinLabel");
    registry.add<LabelCoin>("LabelCoin");
    registry.add<CoinPlateCentre>("CoinPlateCentre");
    registry.add<ButtonRow>("ButtonRow");
    registry.add<InsideCard>("InsideCard");
    registry.add<CurrentPlayerPicture>("CurrentPlayerPicture");
    registry.add<CountdownText>("CountdownText");
    registry.add<BestLabel>("BestLabel");
    registry.add<TitleBestLabel>("TitleBestLabel");
    registry.add<TitleBestFormat>("TitleBestFormat");
    // Has no reflected fields; its text comes from UserData when it starts.
    registry.add<TitleRecordLabel>("TitleRecordLabel");
    registry.add<PauseButtonAssistant>("PauseButtonAssistant");
    registry.add<PlayFeedback>("PlayFeedback");
    registry.add<ResumeButtonAssistant>("ResumeButtonAssistant");
    // Its hands, tap marks, caption and closing word are references bound by field name through
    // Tutorial::reflect, so those field names matter as much as the type name. The step index is
    // bound as well.
    registry.add<Tutorial>("Tutorial");
    registry.add<GameHelp>("GameHelp");
    registry.add<HelpButtonAssistant>("HelpButtonAssistant");
    // This is the panel that closes itself. Its counterpart TitleHelpOpener comes from the same
    // header but is registered with the title screen's types below.
    registry.add<TitleHelp>("TitleHelp");
    // Not a button itself: it supplies the yes and no answers of a PopupChoice, so a press has to
    // reach it through other code.
    registry.add<VideoPopUpButton>("VideoPopUpButton");
    registry.add<FirstClearPopup>("FirstClearPopup");
    registry.add<FirstClearAfterVideo>("FirstClearAfterVideo");
    registry.add<PopupChoiceButton>("PopupChoiceButton");
    registry.add<SecondBonusCoinPopup>("SecondBonusCoinPopup");
    registry.add<NotiGacha>("NotiGacha");
    registry.add<NotiSkin>("NotiSkin");

    // Mode select: its pages, the mode buttons and the mission tiles.
    registry.add<ModeController>("ModeController");
    registry.add<ContentMode>("ContentMode");
    registry.add<ContentTimeAttack>("ContentTimeAttack");
    registry.add<ContentScrollStage>("ContentScrollStage");
    registry.add<PageBackButton>("PageBackButton");
    // This class and the next two sit on the mode page despite their names. This one stores mode 0
    // and stage 0, while the other two only switch the page and report the tap.
    registry.add<TitleNormalButtonAssistant>("TitleNormalButtonAssistant");
    registry.add<TitleTimeAttackButtonAssistant>("TitleTimeAttackButtonAssistant");
    registry.add<TitleStageButtonAssistant>("TitleStageButtonAssistant");
    registry.add<Title30sTimeAttackButtonAssistant>("Title30sTimeAttackButtonAssistant");
    registry.add<Title60sTimeAttackButtonAssistant>("Title60sTimeAttackButtonAssistant");
    // Its stage comes from the reflected field index, which is 0 by default, so a button with no
    // value set selects stage 0.
    registry.add<TitleStageNoButtonAssistant>("TitleStageNoButtonAssistant");
    registry.add<StageFrame>("StageFrame");
    registry.add<ModeBestLabel>("ModeBestLabel");

    // Title screen.
    registry.add<TitleController>("TitleController");
    registry.add<TitleButton>("TitleButton");
    registry.add<TitleButtonClick>("TitleButtonClick");
    registry.add<TitleGameStartButtonAssistant>("TitleGameStartButtonAssistant");
    // Needs a ButtonAssistant on the same object; without one it logs an error at start and a
    // press never opens the panel. The panel itself is the reflected reference _panel.
    registry.add<TitleHelpOpener>("TitleHelpOpener");

    // The result screen.
    registry.add<ResultController>("ResultController");
    registry.add<ResultButton>("ResultButton");
    registry.add<ResultButtonHandler>("ResultButtonHandler");
    registry.add<ResultUISwitcher>("ResultUISwitcher");
    registry.add<ResultLabel>("ResultLabel");
    registry.add<ResultCoinLabel>("ResultCoinLabel");
    registry.add<NewRecordObject>("NewRecordObject");
    registry.add<RetryButtonAssistant>("RetryButtonAssistant");
    registry.add<NextLevelButtonAssistant>("NextLevelButtonAssistant");
    registry.add<ResultHomeButtonAssistant>("ResultHomeButtonAssistant");
}

}  // namespace st
