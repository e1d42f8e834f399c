#pragma once

#include <cstdint>

namespace eng {

/// What one frame cost, in wall seconds of the steady clock, taken around its steps. Cheap enough
/// to take every frame; the debug overlay shows them.
struct FrameTimings {
    /// The frame's number (Time::frameCount); 0 before the first frame.
    std::int64_t frame = 0;
    /// From the start of the previous frame to the start of this one; 0 for the first frame.
    double interval = 0;
    /// The modules' fixed steps: physics, with the trigger hooks after each step.
    double physics = 0;
    /// The modules' render steps: drawing the picture (and, in a window, presenting it).
    double render = 0;
    /// The whole frame, those included.
    double total = 0;
};

}  // namespace eng
