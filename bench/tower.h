#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/atlas.h"
#include "engine/core/engine.h"
#include "engine/render/render_module.h"
#include "tests/support/temp_dir.h"

namespace eng::bench {

/// The tower the game will stand on the engine: `boxes` 70-unit blocks with sprites, stacked in
/// columns of 20 on a static ground, a world camera over the bottom of it and a small interface
/// (labels and buttons). Modules as the headless runner adds them.
struct TowerScene {
    static constexpr int kRows = 20;
    static constexpr float kBox = 70;

    TowerScene(int boxes, bool allowSleep);

    /// Frames until every block sleeps (or a limit); false if they never all did.
    bool settle();
    int awakeBodies();

    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<RenderModule> renderer;
    std::shared_ptr<Atlas> atlas;
};

/// The same bodies, settings and step in Box2D alone.
struct RawTower {
    RawTower(int boxes, bool allowSleep);
    void step();
    bool settle();

    b2World world{b2Vec2(0.0f, -9.81f)};
};

/// Where block `i` of a tower of `boxes` starts (units).
b2Vec2 towerSlot(int i, int boxes);

}  // namespace eng::bench
