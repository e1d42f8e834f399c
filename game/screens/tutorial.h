#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "game/tower/tutorial_guide.h"

namespace st {

/// The guided first play: a pointing hand over the block to tap, three times, with a tap mark that
/// blinks. It sits on the overlay object it shows and hides; the overlay starts hidden.
class Tutorial : public eng::Component, public TutorialGuide {
public:
    static constexpr float kTapBlinkSeconds = 0.8f;
    static constexpr float kPulseScale = 1.05f;
    static constexpr float kPulseHalfSeconds = 0.2f;
    /// How long the word after the last tap stays, and how long it takes to pop in.
    static constexpr float kDoneSeconds = 1.4f;
    static constexpr float kDonePopSeconds = 0.15f;

    eng::Ref<eng::SceneObject> hand1;
    eng::Ref<eng::SceneObject> hand2;
    eng::Ref<eng::SceneObject> hand3;
    eng::Ref<eng::SceneObject> tap1;
    eng::Ref<eng::SceneObject> tap2;
    /// The caption; its AlphaTweener fades it in.
    eng::Ref<eng::SceneObject> text;
    /// The word shown for a moment once the three taps are done; outside the overlay, which hides.
    eng::Ref<eng::SceneObject> done;
    /// 0, 1 and 2 during the three steps, 3 once finished.
    std::int32_t tutoritalIndex = 0;

    static void reflect(eng::FieldBinder<Tutorial>& f) {
        f.field("hand1", &Tutorial::hand1)
            .field("hand2", &Tutorial::hand2)
            .field("hand3", &Tutorial::hand3)
            .field("tap1", &Tutorial::tap1)
            .field("tap2", &Tutorial::tap2)
            .field("text", &Tutorial::text)
            .field("done", &Tutorial::done)
            .field("tutoritalIndex", &Tutorial::tutoritalIndex);
    }

    int TutoritalIndex() const override { return tutoritalIndex; }
    void ShowTutorial() override;
    void Show1st();
    void ShowTap1();
    void ShowTap2();
    void Show2nd() override;
    void Show3rd() override;
    /// Hides the overlay; after the third step, the word that the tutorial is done shows briefly.
    void HideTutorial() override;

private:
    void ShowDone();
    /// An endless breathing of `hand`, owned by it, so it ends when the hand is hidden; it replaces
    /// the breathing of the hand before.
    void Pulse(const eng::Ref<eng::SceneObject>& hand);
    /// The next blink frame after the wait; a blink started later supersedes it.
    void BlinkAfterWait(bool toTap2);

    unsigned _blinkSerial = 0;
    std::shared_ptr<eng::Tween> _pulse;
};

}  // namespace st
