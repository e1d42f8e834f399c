#include "app/button_assistant.h"

#include "audio/se_manager.h"
#include "data/constants/audio_name.h"
#include "engine/core/scene_object.h"

namespace st {

void ButtonAssistant::onCreated() { _button = object().getComponent<eng::Button>(); }

void ButtonAssistant::OnClick() {
    // Without the effect manager the click stays silent but still counts.
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON, 0, 1, 1);
    onClick.raise();
}

}  // namespace st
