#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_assistant.h"

namespace st {

/// The mode page of mode select: normal play, the time-attack challenge and the missions.
class ContentMode : public eng::Component {
public:
    eng::Ref<ButtonAssistant> _normal;
    eng::Ref<ButtonAssistant> _challenge;
    eng::Ref<ButtonAssistant> _mission;
    /// The group that holds the three buttons.
    eng::Ref<eng::SceneObject> _buttons;

    static void reflect(eng::FieldBinder<ContentMode>& f) {
        f.field("_normal", &ContentMode::_normal)
            .field("_challenge", &ContentMode::_challenge)
            .field("_mission", &ContentMode::_mission)
            .field("_buttons", &ContentMode::_buttons);
    }

    /// Shows the page; pages switch at once, whichever side they come from.
    void Move(bool isFromLeft);
    void MoveOut(bool isToLeft);
};

/// The challenge page: the 30- and 60-second time attacks and the way back to the mode page.
class ContentTimeAttack : public eng::Component {
public:
    eng::Ref<ButtonAssistant> _30s;
    eng::Ref<ButtonAssistant> _60s;
    eng::Ref<eng::SceneObject> _back;

    static void reflect(eng::FieldBinder<ContentTimeAttack>& f) {
        f.field("_30s", &ContentTimeAttack::_30s)
            .field("_60s", &ContentTimeAttack::_60s)
            .field("_back", &ContentTimeAttack::_back);
    }

    void Move(bool isFromLeft);
    void MoveOut(bool isToLeft);
    /// Back to the mode page; the sound comes after the page has changed.
    void OnBackToPrevSceneClick();
};

/// The mission page: the stage tiles and the way back to the mode page.
class ContentScrollStage : public eng::Component {
public:
    void Appear() {}
    void Disappear() {}
    void OnBackToPrevSceneClick();
};

/// The back button of the challenge or mission page: hands the tap to the page it sits in. The
/// page's handler plays the button sound, so this is no ButtonAssistant (that would sound twice).
class PageBackButton : public eng::Component {
public:
    void onClick() override;
};

}  // namespace st
