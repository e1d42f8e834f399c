#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_assistant.h"

namespace st {

/// The title screen's help panel, which is its own close button: a tap hides it and brings back the
/// title's advertising layout, without a splash advertisement.
class TitleHelp : public ButtonAssistant {
public:
    void OnClick() override;
};

/// On the title's help button, next to its HelpButtonAssistant: where the button does not replay the
/// tutorial (game types other than Mini), a press opens the help panel `_panel` instead, with the
/// advertising layout of the help overlay.
class TitleHelpOpener : public eng::Component {
public:
    eng::Ref<eng::SceneObject> _panel;

    static void reflect(eng::FieldBinder<TitleHelpOpener>& f) { f.field("_panel", &TitleHelpOpener::_panel); }

    void onStart() override;
    void Open();
};

}  // namespace st
