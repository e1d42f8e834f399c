#pragma once

#include <algorithm>
#include <cstdint>

namespace eng {

/// Frame clock. Scaled time stops at a time scale of 0 (pause): physics, delayed calls, tweens
/// and fades all run on it. Unscaled time always runs.
class Time {
public:
    /// Seconds of scaled time in this frame.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the engine started.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    std::int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Physics step in scaled seconds.
    static constexpr float kFixedDeltaTime = 1.0f / 60.0f;
    /// A longer real frame (a stall, a debugger) counts as this much, so the game never leaps.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    void beginFrame(float realSeconds) {
        unscaledDeltaTime_ = std::clamp(realSeconds, 0.0f, kMaximumDeltaTime);
        deltaTime_ = unscaledDeltaTime_ * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDeltaTime_;
        frameCount_++;
    }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = 60;
};

}  // namespace eng
