#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/screens/save_notice_text.h"

namespace st {

/// Tells the player when progress cannot be saved, over every scene: after each save of the
/// preference store (PrefsUtility::Store()) that fails, a banner under the top edge of the screen
/// says why, in the device's language, until a save works again; then it says so for
/// kWorksAgainSeconds and goes. It only shows: it takes no taps and stops nothing, and the game goes
/// on trying at every save as before.
///
/// Lives on the object of the long-lived MainManager and makes its banner only when there is
/// something to tell: the object "SaveNotice" under it (a camera above the desktop plug-in's
/// dialogs, an interface root), holding "Frame" with a "Text" label and, for a failure, a "Badge".
class SaveNotice : public eng::Component {
public:
    static constexpr const char* kObjectName = "SaveNotice";
    /// How long "saving works again" stays, in unscaled seconds (a paused play still counts them).
    static constexpr float kWorksAgainSeconds = 3;
    /// Above the desktop plug-in's dialogs (1000) and notice (1001).
    static constexpr int kCameraDepth = 1002;

    /// Looks at the store's last save once a frame, after the frame that made it.
    void onUpdate() override;

    /// What the banner shows; empty when none is shown.
    std::optional<SaveNoticeMessage> Showing() const;

private:
    void show(SaveNoticeMessage message);
    void hide();

    long seenSaves_ = 0;
    std::optional<SaveNoticeMessage> showing_;
    float worksAgainLeft_ = 0;
    eng::Ref<eng::SceneObject> banner_;
};

}  // namespace st
