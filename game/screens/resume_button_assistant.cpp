/*
 * Runs the base click first, then unpauses through PauseButtonAssistant::ApplyPause, handing it a
 * callback that switches the panel if one is set.
 */
#include "game/screens/resume_button_assistant.h"

#include "game/screens/pause_button_assistant.h"

namespace st {

void ResumeButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    ChangeState(false);
}

void ResumeButtonAssistant::ChangeState(bool isPause) {
    PauseButtonAssistant::ApplyPause(engine(), isPause, [&] {
        if (_canvas) _canvas->setActive(isPause);
    });
}

}  // namespace st
