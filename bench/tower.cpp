/*
 * Builds one tower of blocks in two forms, as engine objects with sprites and a small interface
 * and as bare Box2D bodies, so that a frame of each can be timed. Both place their blocks through
 * towerSlot on a ground of the same height, which keeps the two simulations comparable. After
 * construction, settle steps the tower until no dynamic body is awake, or gives up after 3000
 * steps.
 */
#include "bench/tower.h"

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/units.h"
#include "engine/platform/screen_size.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_root.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_pictures.h"

namespace eng::bench {
namespace {

// The top face of the ground, in units: both grounds are 100 thick and centred 50 below it.
constexpr float kGroundY = -500;
// Keeps neighbouring columns apart, so an upright block touches only those above and below it.
constexpr float kGap = 2;

}  // namespace

b2Vec2 towerSlot(int i, int boxes) {
    // Rounds up, so a partly filled last column still counts: 50 boxes give (50 + 19) / 20 = 3
    // columns. With a pitch of 72 they stand at x = -72, 0 and 72, and block 45 falls in column 2,
    // row 5, at (72, -115).
    int columns = (boxes + TowerScene::kRows - 1) / TowerScene::kRows;
    int column = i / TowerScene::kRows, row = i % TowerScene::kRows;
    float pitch = TowerScene::kBox + kGap;
    return {(column - (columns - 1) * 0.5f) * pitch, kGroundY + TowerScene::kBox * (row + 0.5f)};
}

TowerScene::TowerScene(int boxes, bool allowSleep) : engine(std::make_unique<eng::test::TestEngine>()) {
    test::writeTestAtlas(dir);
    eng::Resources::of(*engine).setRoots({dir.path()});
    setScreenSize(*engine, {640, 1136});
    auto physics = std::make_shared<PhysicsWorld>(*engine);
    physics->box2d().SetAllowSleeping(allowSleep);
    engine->addModule(physics);
    engine->addModule(std::make_shared<UiModule>());
    std::string error;
    renderer = RenderModule::headless(*engine, error);
    engine->addModule(renderer);
    engine->addModule(std::make_shared<AudioModule>(std::make_unique<NullAudioBackend>()));
    atlas = eng::Resources::of(*engine).load<Atlas>("Atlas/Test");

    SceneObject* camera = engine->createObject("Main Camera");
    camera->setLocalPosition({0, 0, -10});
    camera->addComponent<Camera>();

    SceneObject* ground = engine->createObject("Ground");
    ground->setLocalPosition({0, kGroundY - 50, 0});
    ground->addComponent<BoxCollider2D>()->setSize({20000, 100});

    for (int i = 0; i < boxes; i++) {
        b2Vec2 at = towerSlot(i, boxes);
        SceneObject* o = engine->createObject("Block");
        o->setLocalPosition({at.x, at.y, 0});
        o->addComponent<Rigidbody2D>();
        o->addComponent<BoxCollider2D>()->setSize({kBox, kBox});
        Sprite* s = o->addComponent<Sprite>();
        s->atlas = atlas;
        s->spriteName = "white";
        s->width = s->height = kBox;
    }

    SceneObject* canvas = engine->createObject("Canvas");
    canvas->setLayer(kUiLayer);
    Camera* ui = canvas->addComponent<Camera>();
    ui->depth = 10;
    // Leaves the world camera's picture in place under the interface.
    ui->clear = false;
    canvas->addComponent<UiRoot>();
    auto widget = [&](const std::string& name, Vec2 at) {
        SceneObject* w = engine->createObject(name, canvas);
        w->setLayer(kUiLayer);
        w->setLocalPosition({at.x, at.y, 0});
        return w;
    };
    for (int i = 0; i < 3; i++) {
        Label* l = widget("Score" + std::to_string(i), {-200.0f + 200 * i, 500})->addComponent<Label>();
        l->text = "12345";
        l->fontSize = 40;
    }
    for (int i = 0; i < 4; i++) {
        SceneObject* b = widget("Button" + std::to_string(i), {-240.0f + 160 * i, -480});
        Sprite* s = b->addComponent<Sprite>();
        s->atlas = atlas;
        s->spriteName = "n";
        s->width = s->height = 100;
        Button* button = b->addComponent<Button>();
        button->hoverSprite = "h";
        button->pressedSprite = "p";
    }
}

int TowerScene::awakeBodies() {
    int awake = 0;
    // The list holds the static ground too, so the type check keeps it out of the count.
    for (b2Body* b = PhysicsWorld::of(*engine)->box2d().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsAwake()) awake++;
    return awake;
}

bool TowerScene::settle() {
    for (int i = 0; i < 3000; i++) {
        engine->frame(1.0f / 60);
        // The count is also 0 while the world has no dynamic bodies, so frames 0 to 10 are not
        // accepted as settled.
        if (i > 10 && awakeBodies() == 0) return true;
    }
    return awakeBodies() == 0;
}

RawTower::RawTower(int boxes, bool allowSleep) {
    world.SetAllowSleeping(allowSleep);
    b2BodyDef groundDef;
    groundDef.position = toMetres(Vec2{0, kGroundY - 50});
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    // SetAsBox takes half sizes, so 10000 by 50 matches the 20000 by 100 collider in TowerScene,
    // less the inset on each side.
    groundShape.SetAsBox(toMetres(10000.0f) - kPolygonInset, toMetres(50.0f) - kPolygonInset);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundShape;
    groundFixture.friction = 0.4f;
    ground->CreateFixture(&groundFixture);

    b2PolygonShape box;
    float h = toMetres(TowerScene::kBox) * 0.5f - kPolygonInset;
    box.SetAsBox(h, h);
    for (int i = 0; i < boxes; i++) {
        b2Vec2 at = towerSlot(i, boxes);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = toMetres(Vec2{at.x, at.y});
        def.angularDamping = 0.05f;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
        // 1 kg, spread as the shape's own mass would be (what Rigidbody2D does by default).
        b2MassData md;
        box.ComputeMass(&md, 1);
        // With density 1 the computed mass equals the area, so dividing by it gives the inertia
        // for 1 kg. This must happen before the mass is overwritten on the next line.
        md.I *= 1.0f / md.mass;
        md.mass = 1;
        // Has to follow CreateFixture, which works out the body's mass from the fixture's density
        // and would replace these values.
        body->SetMassData(&md);
    }
}

void RawTower::step() {
    world.Step(1.0f / 60, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
}

bool RawTower::settle() {
    for (int i = 0; i < 3000; i++) {
        step();
        if (i < 10) continue;
        bool any = false;
        for (b2Body* b = world.GetBodyList(); b && !any; b = b->GetNext())
            any = b->GetType() == b2_dynamicBody && b->IsAwake();
        // One awake block is enough to go on stepping; the scan above stops at the first it meets.
        if (!any) return true;
    }
    return false;
}

}  // namespace eng::bench
