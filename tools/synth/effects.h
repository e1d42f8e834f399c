#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "tools/synth/sound.h"

namespace synth {

/// A room: parallel damped combs into series allpasses, one set per side with offset lengths so
/// the sides decorrelate.
class Reverb {
public:
    /// `size` 0..1 sets the decay, `damping` 0..1 darkens the tail.
    Reverb(double size, double damping) {
        static constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<int, 4> kAllpasses{556, 441, 341, 225};
        float feedback = static_cast<float>(0.7 + 0.28 * size);
        for (int side = 0; side < 2; side++) {
            for (int len : kCombs) sides_[side].combs.emplace_back(len + 23 * side, feedback, damping);
            for (int len : kAllpasses) sides_[side].allpasses.emplace_back(len + 23 * side);
        }
    }

    std::pair<float, float> run(float left, float right) {
        float in = 0.015f * (left + right);
        return {sides_[0].run(in), sides_[1].run(in)};
    }

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0, feedback, damping;
        Comb(int length, float fb, double damp)
            : buffer(static_cast<std::size_t>(length), 0.0f),
              feedback(fb),
              damping(static_cast<float>(damp)) {}
        float run(float x) {
            float out = buffer[index];
            store = out * (1 - damping) + store * damping;
            buffer[index] = x + store * feedback;
            if (++index == buffer.size()) index = 0;
            return out;
        }
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t index = 0;
        explicit Allpass(int length) : buffer(static_cast<std::size_t>(length), 0.0f) {}
        float run(float x) {
            float delayed = buffer[index];
            buffer[index] = x + 0.5f * delayed;
            if (++index == buffer.size()) index = 0;
            return delayed - x;
        }
    };
    struct Side {
        std::vector<Comb> combs;
        std::vector<Allpass> allpasses;
        float run(float x) {
            float sum = 0;
            for (auto& c : combs) sum += c.run(x);
            for (auto& a : allpasses) sum = a.run(sum);
            return sum;
        }
    };
    std::array<Side, 2> sides_;
};

/// Echoes that bounce between the sides, each darker than the last.
class PingPongDelay {
public:
    PingPongDelay(double seconds, float feedback, double damping)
        : left_(framesOf(seconds), 0.0f),
          right_(framesOf(seconds), 0.0f),
          feedback_(feedback),
          damping_(static_cast<float>(damping)) {}

    std::pair<float, float> run(float left, float right) {
        float outL = left_[index_], outR = right_[index_];
        lowL_ += (1 - damping_) * (outR - lowL_);
        left_[index_] = 0.5f * (left + right) + feedback_ * lowL_;
        right_[index_] = outL;
        if (++index_ == left_.size()) index_ = 0;
        return {outL, outR};
    }

private:
    Mono left_, right_;
    std::size_t index_ = 0;
    float feedback_, damping_, lowL_ = 0;
};

/// Runs a stateful effect over a loop twice and keeps the second pass, so whatever rings past the
/// end has already flowed into the start: the result loops seamlessly.
template <class Effect>
Stereo processLooped(const Stereo& in, Effect& effect) {
    Stereo out(in.frames());
    for (int pass = 0; pass < 2; pass++)
        for (std::size_t i = 0; i < in.frames(); i++) {
            auto [l, r] = effect.run(in.left[i], in.right[i]);
            out.left[i] = l;
            out.right[i] = r;
        }
    return out;
}

/// The same for a one-shot, which simply ends.
template <class Effect>
Mono processOnce(const Mono& in, Effect& effect) {
    Mono out(in.size(), 0.0f);
    for (std::size_t i = 0; i < in.size(); i++) {
        auto [l, r] = effect.run(in[i], in[i]);
        out[i] = 0.5f * (l + r);
    }
    return out;
}

}  // namespace synth
