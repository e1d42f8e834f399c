#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/label.h"

namespace st {

/// One tile of the mission page. Stage 1 is always playable, any other once the stage before it
/// has been cleared; a tile that is not playable is shown at half opacity and does not react.
/// Sits on the tile's object with its Sprite and Button; a tap there starts the stage.
class StageFrame : public eng::Component {
public:
    static constexpr float kLockedAlpha = 0.5f;

    /// The stage of the tile; 0 makes it inert.
    std::int32_t _stageId = 0;
    /// Shows the stage number; may be left out when the picture carries the number.
    eng::Ref<eng::Label> _label;
    /// When set ("stage_tile_{0}"), the tile's picture for its stage, with "_lock" after it while
    /// not playable and "_clear" once the stage itself has been cleared.
    std::string _pictureFormat;

    static void reflect(eng::FieldBinder<StageFrame>& f) {
        f.field("_stageId", &StageFrame::_stageId)
            .field("_label", &StageFrame::_label)
            .field("_pictureFormat", &StageFrame::_pictureFormat);
    }

    /// Whether stage `stageId` may be played with the clears stored now.
    static bool IsPlayable(std::int32_t stageId);

    void onStart() override;
    void onClick() override { OnBallFrameClick(); }
    /// Starts the tile's stage in mode 0.
    void OnBallFrameClick();

private:
    void ShowPicture(bool playable);
};

}  // namespace st
