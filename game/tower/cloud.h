#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/tween/sequence.h"

namespace eng {
class Sprite;
}

namespace st {

/// One cloud of the sky ("Prefab/Cloud"): a Sprite of "main_cloud_{n}" that drifts left and
/// breathes. Pictures 1 and 2 are day clouds, 3 and 4 sunset clouds. The tower places the cloud
/// and owns its y; the cloud owns its x.
class Cloud : public eng::Component {
public:
    /// Draws the drift speed, 10 to 39 units per second.
    void onStart() override;
    /// Drifts left by the speed times the scaled frame time; past x = -650 it comes back at
    /// x = 650 with a new picture of its kind (day or sunset; other pictures stay).
    void onUpdate() override;

    /// Shows "main_cloud_{type}" at scale 1, stopping the breath in progress; types 1 to 4 then
    /// breathe without end: to 0.9 (1, 3) or 1.2 (2, 4) in 5.2 s and back in 5.2 s. May be called
    /// before the cloud starts. A cloud without a Sprite logs a warning and does not breathe.
    void UpdateSkin(int type);

    int type() const { return _type; }
    float randomSpeed() const { return _randomSpeed; }
    /// The running breath, or null.
    const std::shared_ptr<eng::Sequence>& seq() const { return _seq; }

    void describe(nlohmann::json& out) const override;

    /// The x past which a cloud wraps, and where it comes back.
    static constexpr float kLeftEdge = -650;
    static constexpr float kRightEdge = 650;

private:
    float _randomSpeed = 0;
    int _type = 0;
    std::shared_ptr<eng::Sequence> _seq;
};

}  // namespace st
