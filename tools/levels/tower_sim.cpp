/*
 * Builds a tower inside a headless engine and drives it one 1/60 s step at a time. The constructor
 * prepares the engine, its modules, the camera and the root object; prefab copies are then hung
 * under that root. Chunks stack downwards through `play_->currentY`, which `addChunk` lowers and
 * the ground plate reads, so the plate's height depends on which chunks came before it. `tap` only
 * queues input, and a call to `frame` has to follow for the engine to act on it. The remaining
 * queries look at live objects and change nothing.
 */
#include "tools/levels/tower_sim.h"

#include <cmath>

#include "engine/assets/content.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_module.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/engine_setup.h"
#include "engine/render/camera.h"
#include "game/app/game_types.h"
#include "game/sound/se_manager.h"

namespace st::levels {
namespace {

/// Where an object is shown, through the camera that draws its layer: what the renderer answers
/// for a script's tap-object, without drawing anything.
class CameraPoints : public eng::EngineModule {
public:
    std::optional<eng::Vec2> screenPointOf(const eng::SceneObject& object) override {
        if (eng::Camera* cam = eng::Camera::forLayer(object.engine(), object.layer()))
            return cam->worldToScreen(object.position().xy(), object.engine().screen());
        // With no camera for the layer there is no point to give, and `tap` and `canTap` then
        // answer false.
        return std::nullopt;
    }
};

}  // namespace

std::shared_ptr<eng::EngineModule> makeCameraPoints() { return std::make_shared<CameraPoints>(); }

std::string templatePath(int index) { return "Prefab/Pattern/Pattern_" + std::to_string(index); }
bool isMission(int index) { return index >= kFirstMission && index <= kLastMission; }
// Both bounds are inclusive, so the start chunk (0) and the tutorial (55) are neither endless nor
// missions.
bool isEndless(int index) { return index >= kFirstEndless && index <= kLastEndless; }

TowerSim::TowerSim(const std::vector<std::filesystem::path>& roots)
    : engine_(std::make_unique<eng::Engine>()) {
    eng::Engine& e = *engine_;
    eng::registerEngineContent(e);
    registerGameTypes(eng::ComponentRegistry::of(e));
    // The roots must be set before `addChunk` or `addHexa` loads a prefab.
    eng::Resources::of(e).setRoots(roots);
    e.addModule(std::make_shared<eng::PhysicsWorld>(e));
    e.addModule(eng::AudioModule::forRun(true));
    e.addModule(std::make_shared<CameraPoints>());

    e.createObject("AudioManager")->addComponent<SEManager>();
    eng::SceneObject* cameraObject = e.createObject("GameCamera");
    cameraObject->setTag("MainCamera");
    // This puts the camera at y = 80.5 - 210 = -129.5, below the tower's top edge at y = 0.
    cameraObject->setPosition({0, 70 * 1.15f - 210, -10});
    auto* camera = cameraObject->addComponent<eng::Camera>();
    camera->size = 568;
    root_ = e.createObject("Game");
    play_ = root_->addComponent<TowerPlay>();
    play_->camera = camera;
}

TowerSim::~TowerSim() = default;

// Every failure returns before `currentY` or a chunk list changes, so a failed call leaves the
// stack as it was.
Pattern* TowerSim::addChunk(const std::string& path, std::string& error, bool inWindow) {
    auto prefab = eng::Resources::of(*engine_).tryLoad<eng::Prefab>(path, error);
    if (!prefab) return nullptr;
    // Checked on the prefab before copying, because the code below uses the copy's Pattern without
    // a null test.
    if (!prefab->rootHas<Pattern>()) {
        error = path + ": the template's root has no Pattern";
        return nullptr;
    }
    eng::SceneObject* copy = eng::instantiate(*engine_, prefab, root_);
    if (!copy) {
        error = path + ": the template could not be copied";
        return nullptr;
    }
    copy->setLocalPosition({0, play_->currentY, 0});
    auto* chunk = copy->getComponent<Pattern>();
    // The next chunk's top edge goes here: five floors placed at 0 lower it to -350.
    play_->currentY -= kFloorHeight * static_cast<float>(chunk->floors);
    if (inWindow) play_->patterns.emplace_back(chunk);
    allChunks_.emplace_back(chunk);
    return chunk;
}

// With `currentY` at -350 the object sits at -360 and the box centre at -370; half of the 40-unit
// height brings the top edge to -350, flush with the tower's bottom.
void TowerSim::addGround() {
    eng::SceneObject* plate = engine_->createObject("Floor", root_);
    plate->setLocalPosition({0, play_->currentY - 10, 0});
    auto* box = plate->addComponent<eng::BoxCollider2D>();
    box->setSize({360, 40});
    box->setOffset({0, -10});
    play_->floor = plate;
}

// Needed when chunks are added after the plate; does nothing if there is no plate.
void TowerSim::placeGround() {
    if (eng::SceneObject* plate = play_->floor.get()) plate->setLocalPosition({0, play_->currentY - 10, 0});
}

Hexa* TowerSim::addHexa(float x) {
    std::string error;
    auto prefab = eng::Resources::of(*engine_).tryLoad<eng::Prefab>("Prefab/Hexa", error);
    if (!prefab) {
        eng::Log::error(error);
        return nullptr;
    }
    eng::SceneObject* copy = eng::instantiate(*engine_, prefab, root_);
    if (!copy) return nullptr;
    copy->setLocalPosition({x, 70, 0});
    play_->hexa = copy;
    return copy->getComponent<Hexa>();
}

void TowerSim::frame() {
    eng::Input& input = engine_->input();
    // The release goes in ahead of the step, so a tap's press and release both precede the same
    // engine frame, and the button is not held into later ones.
    if (releasePending_) {
        input.release(input.pointerPosition());
        releasePending_ = false;
    }
    engine_->frame(1.0f / 60.0f);
    frameCount_++;
}

const eng::SceneObject& TowerSim::tapPointOf(const eng::SceneObject& block) {
    if (const eng::SceneObject* point = block.find("Tap")) return *point;
    return block;
}

std::string TowerSim::tapPath(const eng::SceneObject& block) { return tapPointOf(block).path(); }

// True means only that a press was sent; another object may cover the point, which `canTap` can
// tell beforehand.
bool TowerSim::tap(const eng::SceneObject& block) {
    auto point = engine_->screenPointOf(tapPointOf(block));
    if (!point) return false;
    const eng::Screen& screen = engine_->screen();
    if (point->x < 0 || point->y < 0 || point->x > screen.width || point->y > screen.height) return false;
    engine_->input().press(*point);
    releasePending_ = true;
    return true;
}

bool TowerSim::canTap(const eng::SceneObject& block) {
    auto point = engine_->screenPointOf(tapPointOf(block));
    if (!point || !play_->camera) return false;
    const eng::Screen& screen = engine_->screen();
    if (point->x < 0 || point->y < 0 || point->x > screen.width || point->y > screen.height) return false;
    eng::Vec2 world = play_->camera->screenToWorld(*point, screen);
    // A ray of zero length tests just the point itself, and the hit must be this very block.
    auto hit = eng::PhysicsWorld::of(*engine_)->raycast(world, {0, 0}, 0);
    return hit && hit->object == &block;
}

// Follows the order in which chunks were added, then each chunk's `tiles`. The pointers are raw,
// so fetch them again after a frame that may destroy blocks.
std::vector<TileSprite*> TowerSim::blocks() {
    std::vector<TileSprite*> out;
    for (auto& chunk : allChunks_)
        if (chunk)
            for (auto& t : chunk->tiles)
                if (t && !t->object().isDestroyPending()) out.push_back(t.get());
    return out;
}

// Frozen or sleeping bodies are skipped, so 0 means that nothing considered is moving.
float TowerSim::fastestSpeed() {
    float fastest = 0;
    auto consider = [&](eng::SceneObject& o) {
        auto* body = o.getComponent<eng::Rigidbody2D>();
        if (!body || body->bodyType() != eng::BodyType2D::Dynamic || !body->isAwake()) return;
        eng::Vec2 v = body->velocity();
        fastest = std::max(fastest, std::sqrt(v.x * v.x + v.y * v.y));
    };
    if (auto* c = character()) consider(*c);
    for (TileSprite* t : blocks()) {
        // Debris far off the column settles on nothing; it does not hold up the play.
        if (std::fabs(t->object().position().x) > 200) continue;
        consider(t->object());
    }
    return fastest;
}

}  // namespace st::levels
