#include "game/screens/screen_keys.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/drawable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_module.h"

namespace st {
namespace {

struct Row {
    const char* shown;               // the screen or pop-up this row is for
    std::vector<const char*> press;  // its button for the key, the first that is there
};

// Topmost first: a pop-up lies over its screen, a desktop dialog over everything. Gacha and the
// collection have a back and a home button, the result only a home: "Canvas/Back" comes first.
const std::vector<Row>& backRows() {
    static const std::vector<Row> rows = {
        {"DesktopPluginOverlay/Dialog",
         {"DesktopPluginOverlay/Dialog/Close", "DesktopPluginOverlay/Dialog/Not now"}},
        {"Canvas/ContinuePopup", {"Canvas/ContinuePopup/No"}},
        {"Canvas/FirstClearPopup", {"Canvas/FirstClearPopup/No"}},
        {"Canvas/FirstClearAfterVideoPopup", {"Canvas/FirstClearAfterVideoPopup/Get"}},
        {"Canvas/GetCoinSuccessPopup", {"Canvas/GetCoinSuccessPopup/Close"}},
        {"Canvas/BonusCoinPopup", {"Canvas/BonusCoinPopup/No"}},
        {"Canvas/ResultPopUp/Panel", {"Canvas/ResultPopUp/Panel/Close"}},
        {"Canvas/Popup", {"Canvas/Popup/No"}},
        {"Canvas/HelpPanel", {"Canvas/HelpPanel"}},
        {"Canvas/Help/Start", {"Canvas/Help/Start"}},
        {"Canvas/PausePanel", {"Canvas/PausePanel/Resume"}},
        {"Canvas/PausePanelMission", {"Canvas/PausePanelMission/Resume"}},
        {"Canvas/Pause", {"Canvas/Pause"}},
        {"Canvas/Mission", {"Canvas/Mission/Back"}},
        {"Canvas/Challenge", {"Canvas/Challenge/Back"}},
        {"Canvas/Mode", {"Canvas/Mode/Home"}},
        {"Canvas/Back", {"Canvas/Back"}},
        {"Canvas/Start", {}},  // the title
        {"Canvas/Home", {"Canvas/Home"}},
    };
    return rows;
}

// A dialog over the play takes the key first, so P never pauses under it.
const std::vector<Row>& pauseRows() {
    static const std::vector<Row> rows = {
        {"DesktopPluginOverlay/Dialog", {}},
        {"Canvas/PausePanel", {"Canvas/PausePanel/Resume"}},
        {"Canvas/PausePanelMission", {"Canvas/PausePanelMission/Resume"}},
        {"Canvas/Pause", {"Canvas/Pause"}},
    };
    return rows;
}

bool shown(const eng::SceneObject* o) { return o && !o->isDestroyPending() && o->activeInHierarchy(); }

// What a player could tap: shown, faded in, on the screen, and the topmost target at its point.
eng::SceneObject* tappable(eng::Engine& engine, const char* path) {
    eng::SceneObject* button = engine.find(path);
    if (!shown(button)) return nullptr;
    if (const auto* picture = button->getComponent<eng::Graphic>(); picture && picture->alpha() < 0.99f)
        return nullptr;
    std::optional<eng::Vec2> point = engine.screenPointOf(*button);
    if (!point) return nullptr;
    const eng::Screen& screen = engine.screen();
    if (point->x < 0 || point->y < 0 || point->x > static_cast<float>(screen.width) ||
        point->y > static_cast<float>(screen.height))
        return nullptr;
    eng::Drawable* hit = eng::UiModule::hitTest(engine, *point);
    if (!hit || !hit->object().isDescendantOf(*button)) return nullptr;
    return button;
}

const Row* rowFor(eng::Engine& engine, const std::vector<Row>& rows) {
    for (const Row& row : rows)
        if (shown(engine.find(row.shown))) return &row;
    return nullptr;
}

eng::SceneObject* buttonFor(eng::Engine& engine, bool pause) {
    const Row* row = rowFor(engine, pause ? pauseRows() : backRows());
    if (!row) return nullptr;
    for (const char* path : row->press)
        if (eng::SceneObject* button = tappable(engine, path)) return button;
    return nullptr;
}

}  // namespace

std::string ScreenKeys::Target(bool pause) const {
    eng::SceneObject* button = buttonFor(engine(), pause);
    return button ? button->path() : std::string();
}

void ScreenKeys::onUpdate() {
    const eng::Input& input = engine().input();
    // One answer a frame: a back and a P together press what back presses.
    bool back = input.backRequested();
    if (!back && !input.pauseRequested()) return;
    eng::SceneObject* button = buttonFor(engine(), !back);
    if (!button) return;
    eng::Log::info("key " + std::string(back ? "back" : "pause") + ": " + button->path());
    eng::UiModule::click(*button);
}

}  // namespace st
