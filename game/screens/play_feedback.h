#pragma once

#include <array>
#include <memory>

#include "engine/assets/atlas.h"
#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class Camera;
class Label;
class Sprite;
}  // namespace eng

namespace st {

struct BlockBreak;

/// What a tap on the tower shows beyond the rules, on the tower scene's interface: a "+5" that rises
/// and fades at the broken block (beside the character when it stands on that block), a coin that flies from
/// a coin block to the coin counter, and the counters' bump when they change. Its pictures and labels are
/// made once when it starts and reused (the oldest goes when all are busy), so a long play makes nothing
/// more. It only listens: the play's score, coins and timing are the same with or without it.
class PlayFeedback : public eng::Component {
public:
    static constexpr int kPopCount = 8;
    static constexpr int kCoinCount = 6;
    static constexpr float kPopSeconds = 0.65f;
    /// How far a pop rises, in interface units.
    static constexpr float kPopRise = 70;
    static constexpr float kCoinSeconds = 0.3f;
    static constexpr float kBumpSeconds = 0.18f;
    static constexpr float kBumpScale = 1.25f;

    /// The atlas of the coin picture ("icon_coin").
    std::shared_ptr<eng::Atlas> coinAtlas;

    static void reflect(eng::FieldBinder<PlayFeedback>& f) { f.field("coinAtlas", &PlayFeedback::coinAtlas); }

    /// Makes the pool and listens to the play's breaks and the counters' changes.
    void onStart() override;
    /// Moves what is playing, on scaled time (a pause holds it).
    void onUpdate() override;
    void describe(nlohmann::json& out) const override;

    /// Effects playing now, and all there are (the pool's size).
    int playingCount() const;
    int poolSize() const { return kPopCount + kCoinCount; }

private:
    struct Pop {
        eng::Ref<eng::SceneObject> object;
        eng::Ref<eng::Label> face;
        eng::Ref<eng::Label> shadow;
        eng::Vec3 from;
        float time = -1;
    };
    struct Coin {
        eng::Ref<eng::SceneObject> object;
        eng::Vec3 from;
        float time = -1;
    };
    struct Bump {
        eng::Ref<eng::SceneObject> object;
        eng::Vec3 rest{1, 1, 1};
        float time = -1;
    };

    void onBreak(const BlockBreak& report);
    /// The interface point over a world point of the tower camera.
    bool toInterface(eng::Vec3 world, eng::Vec3& out) const;
    /// The character's picture on the interface, as the tower camera shows it.
    bool characterBox(eng::Vec2& min, eng::Vec2& max) const;
    /// Where the pop of a break at `block` starts: there, unless its rise would cross the
    /// character's face, then beside the character.
    eng::Vec3 popStart(eng::Vec3 block) const;
    void showPop(eng::Vec3 at, int points);
    void flyCoin(eng::Vec3 from);
    static void bump(Bump& b);
    void updatePop(Pop& pop, float dt);
    void updateCoin(Coin& coin, float dt);
    static void updateBump(Bump& b, float dt);
    eng::SceneObject* makeChild(const char* name, eng::SceneObject& parent);

    std::array<Pop, kPopCount> pops_;
    std::array<Coin, kCoinCount> coins_;
    int nextPop_ = 0;
    int nextCoin_ = 0;
    Bump scoreBump_;
    Bump coinBump_;
    eng::Ref<eng::Camera> towerCamera_;
    eng::Ref<eng::Camera> interfaceCamera_;
};

}  // namespace st
