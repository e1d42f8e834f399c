#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace eng {

/// The master volume over every sound, while it exists. Sound is heard without a listener too
/// (at volume 1); with several, the last one set wins.
class AudioListener : public Component {
public:
    static void reflect(FieldBinder<AudioListener>& f) {
        f.property<float>(
            "volume", [](const AudioListener& l) { return l.volume(); },
            [](AudioListener& l, float v) { l.setVolume(v); });
    }

    float volume() const { return volume_; }
    /// Clamped to 0..1.
    void setVolume(float volume);

    void onCreated() override;
    void onDestroyed() override;

private:
    void apply(float gain) const;
    float volume_ = 1;
};

}  // namespace eng
