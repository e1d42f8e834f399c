/*
 * Runs a three-step overlay whose state is tutoritalIndex, moved on by callers through Show2nd,
 * Show3rd and HideTutorial. Two loops run meanwhile: the tap marks swap through a chain of delayed
 * calls, and the hand of the current step pulses in scale.
 */
#include "game/screens/tutorial.h"

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/alpha_tweener.h"
#include "game/data/util/component_extension.h"
#include "game/tower/scene_visibility.h"

namespace st {

void Tutorial::ShowTutorial() {
    object().setActive(true);
    if (eng::AlphaTweener* fade = text ? text->getComponent<eng::AlphaTweener>() : nullptr)
        fade->playForward();
    else
        eng::Log::warning("Tutorial: the caption has no AlphaTweener");
    Show1st();
}

// Unlike hand2 and hand3 in the later steps, hand1 is not activated here, so it has to be active
// already.
void Tutorial::Show1st() {
    tutoritalIndex = 0;
    setShown(tap1, true);
    Pulse(hand1);
    ShowTap1();
}

void Tutorial::ShowTap1() {
    setShown(tap1, true);
    setShown(tap2, false);
    BlinkAfterWait(true);
}

void Tutorial::ShowTap2() {
    setShown(tap1, false);
    setShown(tap2, true);
    BlinkAfterWait(false);
}

void Tutorial::BlinkAfterWait(bool toTap2) {
    // Each wait keeps its own copy of the serial. If ShowTap1 runs again while the wait with
    // serial 4 is pending, the counter becomes 5 and the older callback returns at its check, so a
    // single chain goes on blinking.
    const unsigned serial = ++_blinkSerial;
    // Owned by this component: hiding the overlay or leaving the scene drops the wait.
    ComponentExtension::DelayMethod(*this, kTapBlinkSeconds, [this, serial, toTap2] {
        if (serial != _blinkSerial) return;
        if (toTap2)
            ShowTap2();
        else
            ShowTap1();
    }).Start();
}

void Tutorial::Show2nd() {
    tutoritalIndex = 1;
    setShown(hand1, false);
    setShown(hand2, true);
    Pulse(hand2);
}

void Tutorial::Show3rd() {
    tutoritalIndex = 2;
    setShown(hand2, false);
    setShown(hand3, true);
    Pulse(hand3);
}

void Tutorial::HideTutorial() {
    // Read before the index is overwritten. A call during step 0 or 1, or a repeated call when the
    // index is already 3, hides the overlay without the closing word.
    const bool finished = tutoritalIndex == 2;
    tutoritalIndex = 3;
    object().setActive(false);
    if (finished) ShowDone();
}

void Tutorial::ShowDone() {
    eng::SceneObject* word = done.get();
    if (!word) return;
    word->setActive(true);
    word->setLocalScale({0.6f, 0.6f, 1});
    auto& tweens = eng::TweenManager::of(engine());
    // Owned by the word, not the overlay, which is hidden by now.
    auto show = tweens.sequence(word);
    // The word grows from 0.6 to full size in 0.15 s and then holds for 1.4 - 0.15 = 1.25 s, so
    // kDoneSeconds covers the pop as well and must not be shorter than it.
    show->append(tweens.scale(*word, 1.0f, kDonePopSeconds))
        .appendInterval(kDoneSeconds - kDonePopSeconds)
        .appendCallback([word] { word->setActive(false); });
}

void Tutorial::Pulse(const eng::Ref<eng::SceneObject>& hand) {
    // The running loop has no end of its own, so it is stopped first, even when the new hand turns
    // out to be missing.
    if (_pulse) _pulse->kill(false);
    _pulse.reset();
    eng::SceneObject* target = hand.get();
    if (!target) return;
    auto& tweens = eng::TweenManager::of(engine());
    auto pulse = tweens.sequence(target);
    // One cycle takes 0.4 s: 0.2 s up to 1.05 and 0.2 s back to 1.
    pulse->append(tweens.scale(*target, kPulseScale, kPulseHalfSeconds))
        .append(tweens.scale(*target, 1.0f, kPulseHalfSeconds))
        .setLoops(-1);
    _pulse = pulse;
}

}  // namespace st
