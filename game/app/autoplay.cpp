#include "game/app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_module.h"
#include "game/tower/game.h"
#include "game/tower/hexa.h"
#include "game/tower/pattern.h"
#include "game/tower/tile_sprite.h"

namespace st {

namespace {

// Mixed into --seed so the player's draws are not a copy of the game's own sequence.
constexpr std::uint64_t kSeedSalt = 0x5eed'a070'b1a7ull;
constexpr std::uint64_t kErrandSalt = 0xe44a'0d5e'edull;

bool onScreen(eng::Vec2 p, const eng::Screen& screen) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(screen.width) &&
           p.y <= static_cast<float>(screen.height);
}

bool shown(const eng::SceneObject* o) { return o && !o->isDestroyPending() && o->activeInHierarchy(); }

// A block's horizontal and vertical extent in the tower's plane, from its colliders.
struct Extent {
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
    void add(eng::Vec2 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    bool empty() const { return minX > maxX; }
    float centreX() const { return (minX + maxX) * 0.5f; }
};

Extent extentOf(const eng::SceneObject& block, const eng::Affine2& worldToTower) {
    Extent e;
    const eng::Affine2 toTower = worldToTower * block.localToWorld();
    auto add = [&](eng::Vec2 local) { e.add(toTower.apply(local)); };
    for (const auto* box : block.getComponents<eng::BoxCollider2D>()) {
        eng::Vec2 h{box->size().x * 0.5f, box->size().y * 0.5f}, o = box->offset();
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) add({o.x + sx * h.x, o.y + sy * h.y});
    }
    for (const auto* circle : block.getComponents<eng::CircleCollider2D>()) {
        eng::Vec2 o = circle->offset();
        float r = circle->radius();
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) add({o.x + sx * r, o.y + sy * r});
    }
    for (const auto* polygon : block.getComponents<eng::PolygonCollider2D>())
        for (const auto& path : polygon->paths())
            for (eng::Vec2 v : path) add({v.x + polygon->offset().x, v.y + polygon->offset().y});
    return e;
}

// Where a tap breaks this block: its "Tap" child when its centre is not on its collider.
const eng::SceneObject& tapPointOf(const eng::SceneObject& block) {
    if (const eng::SceneObject* point = block.find("Tap"); shown(point)) return *point;
    return block;
}

}  // namespace

AutoPlayer::AutoPlayer(Settings settings)
    : random_(settings.seed ^ kSeedSalt), errandRandom_(settings.seed ^ kErrandSalt), settings_(settings) {
    nextErrand_ = errandRandom_.rangeExclusive(0, static_cast<int>(std::size(kErrandButtons)));
    playsBeforeErrand_ = errandRandom_.rangeInclusive(kFewestPlaysBetweenErrands, kMostPlaysBetweenErrands);
}

std::optional<eng::Vec2> AutoPlayer::buttonPoint(eng::Engine& engine, const std::string& path) const {
    eng::SceneObject* button = engine.find(path);
    if (!shown(button)) return std::nullopt;
    std::optional<eng::Vec2> point = engine.screenPointOf(*button);
    if (!point || !onScreen(*point, engine.screen())) return std::nullopt;
    // Something drawn over it (a dialog's dimmer) would take the press instead.
    if (engine.module<eng::UiModule>()) {
        eng::Drawable* hit = eng::UiModule::hitTest(engine, *point);
        if (!hit || !hit->object().isDescendantOf(*button)) return std::nullopt;
    }
    return point;
}

Game* AutoPlayer::findGame(eng::Engine& engine) {
    // Looked for again only when the one found has gone: a walk of a whole tower every frame adds up.
    if (!game_ || !shown(&game_->object())) game_ = engine.findFirst<Game>();
    return game_.get();
}

bool AutoPlayer::decide(const std::string& path, float chance) {
    if (decidedFor_ != path) {
        decidedFor_ = path;
        decision_ = random_.value() < chance;
    }
    return decision_;
}

std::optional<AutoPlayer::Target> AutoPlayer::chooseButton(eng::Engine& engine) {
    auto target = [&](const std::string& path) -> std::optional<Target> {
        if (auto p = buttonPoint(engine, path)) return Target{path, *p, false};
        return std::nullopt;
    };
    // A dialog of the desktop plug-in lies over everything; a rewarded video ends by itself.
    if (eng::SceneObject* dialog = engine.find("DesktopPluginOverlay/Dialog"); shown(dialog)) {
        if (auto t = chooseDialogButton(engine, *dialog)) return t;
        return Target{"", {}, false};  // nothing to press, and nothing under it either
    }
    if (auto t = target("Canvas/Help/Start")) return t;
    // The play paused itself (the window lost the focus, the app went to the background); not
    // when it paused to leave a play that was stuck.
    if (!leaving_)
        for (const char* path : {"Canvas/PausePanel/Resume", "Canvas/PausePanelMission/Resume"})
            if (auto t = target(path)) return t;

    const std::string continuePopup = "Canvas/ContinuePopup";
    const std::string firstClear = "Canvas/FirstClearPopup";
    if (shown(engine.find(continuePopup))) {
        bool watch = settings_.watchAds && decide(continuePopup, 0.5f);
        if (auto t = target(continuePopup + (watch ? "/Yes" : "/No"))) return t;
        return Target{"", {}, false};  // the offer is still coming in
    }
    if (shown(engine.find(firstClear))) {
        bool watch =
            settings_.watchAds && shown(engine.find(firstClear + "/Video")) && decide(firstClear, 0.5f);
        if (auto t = target(firstClear + (watch ? "/Video" : "/No"))) return t;
        return Target{"", {}, false};
    }
    if (shown(engine.find("Canvas/FirstClearAfterVideoPopup"))) {
        if (auto t = target("Canvas/FirstClearAfterVideoPopup/Get")) return t;
        return Target{"", {}, false};
    }
    // The result screen's coin offer and its confirmation lie over its buttons.
    const std::string bonusCoin = "Canvas/BonusCoinPopup";
    if (shown(engine.find(bonusCoin))) {
        bool watch = settings_.watchAds && decide(bonusCoin, 0.5f);
        if (auto t = target(bonusCoin + (watch ? "/Yes" : "/No"))) return t;
        return Target{"", {}, false};
    }
    if (shown(engine.find("Canvas/GetCoinSuccessPopup"))) {
        if (auto t = target("Canvas/GetCoinSuccessPopup/Close")) return t;
        return Target{"", {}, false};
    }
    decidedFor_.clear();  // no offer up: the next one is drawn afresh
    if (findGame(engine)) return std::nullopt;
    if (auto t = chooseErrandButton(engine)) return t;
    if (playsSinceErrand_ >= playsBeforeErrand_ && shown(engine.find("Canvas/Retry")))
        if (auto t = target(kErrandButtons[nextErrand_])) return t;
    if (auto t = target("Canvas/Retry")) return t;
    // A cleared mission offers the next stage in place of a retry.
    if (auto t = target("Canvas/Next")) return t;
    if (auto t = target("Canvas/Start")) return t;
    // Mode select: an endless play from the mode page, a 30-second one from the challenge page;
    // the mission page goes back to the modes.
    for (const char* path : {"Canvas/Mode/Buttons/Normal", "Canvas/Challenge/30s", "Canvas/Mission/Back"})
        if (auto t = target(path)) return t;
    return std::nullopt;
}

std::optional<AutoPlayer::Target> AutoPlayer::chooseDialogButton(eng::Engine& engine,
                                                                 const eng::SceneObject& dialog) {
    auto target = [&](const std::string& path) -> std::optional<Target> {
        if (auto p = buttonPoint(engine, path)) return Target{path, *p, false};
        return std::nullopt;
    };
    const std::string at = dialog.path() + "/";
    for (const char* name : {"Close", "Not now"})
        if (auto t = target(at + name)) return t;
    // Any other dialog: its last button, the one that dismisses it, unless that leaves the game.
    const eng::SceneObject* last = nullptr;
    for (const eng::SceneObject* child : dialog.children())
        if (shown(child) && child->find("Caption")) last = child;
    if (!last || last->name() == "Rate" || last->name() == "Open") return std::nullopt;
    return target(at + last->name());
}

std::optional<AutoPlayer::Target> AutoPlayer::chooseWayOut(eng::Engine& engine) {
    for (const char* path : kWaysOut)
        if (auto p = buttonPoint(engine, path)) return Target{path, *p, false};
    return std::nullopt;
}

std::optional<AutoPlayer::Target> AutoPlayer::chooseErrandButton(eng::Engine& engine) {
    auto target = [&](const std::string& path) -> std::optional<Target> {
        if (auto p = buttonPoint(engine, path)) return Target{path, *p, false};
        return std::nullopt;
    };
    const bool inMachine = shown(engine.find("Canvas/Machine/Body"));
    const bool inCollection = !inMachine && shown(engine.find("Canvas/Tabs"));
    if (!inMachine && !inCollection) {
        drawPressedAt_ = -1;
        drawClosed_ = false;
        tabSwitched_ = false;
        return std::nullopt;
    }
    if (inCollection) {
        // A skin's price offer: declined, coins are for the machine.
        if (shown(engine.find("Canvas/Popup"))) {
            if (auto t = target("Canvas/Popup/No")) return t;
            return Target{"", {}, false};
        }
        if (!tabSwitched_)
            if (auto t = target("Canvas/Tabs/TabSkin")) return t;
        if (auto t = target("Canvas/Back")) return t;
        return Target{"", {}, false};
    }
    // The close button fades in last; until it is all there the draw's pop-up is still opening.
    const std::string close = "Canvas/ResultPopUp/Panel/Close";
    if (shown(engine.find("Canvas/ResultPopUp"))) {
        const eng::SceneObject* button = engine.find(close);
        const eng::Graphic* picture = button ? button->getComponent<eng::Graphic>() : nullptr;
        if (!picture || picture->alpha() >= 0.99f)
            if (auto t = target(close)) return t;
        return Target{"", {}, false};
    }
    if (drawPressedAt_ < 0) {
        const eng::SceneObject* coins = engine.find("Canvas/Coin/Label");
        const eng::Label* label = coins ? coins->getComponent<eng::Label>() : nullptr;
        int owned = 0;
        if (label) owned = std::atoi(label->text.c_str());
        if (owned >= kDrawPrice)
            if (auto t = target("Canvas/Machine/Body")) return t;
    } else if (!drawClosed_ && frame_ - drawPressedAt_ < kMostDrawFrames) {
        return Target{"", {}, false};  // the capsule is on its way
    }
    if (auto t = target("Canvas/Back")) return t;
    return Target{"", {}, false};
}

std::optional<AutoPlayer::Target> AutoPlayer::chooseBlock(eng::Engine& engine, Game& game) {
    eng::Camera* camera = game.gameCamera.get();
    Hexa* hexa = game.hexa ? game.hexa.get() : engine.findFirst<Hexa>();
    if (!camera || !hexa || !shown(&hexa->object())) return std::nullopt;
    if (engine.time().timeScale() <= 0) return std::nullopt;  // paused, or a video plays

    // A character just made has not started falling yet: it counts as just tapped.
    if (seenHexa_.get() != hexa) {
        seenHexa_ = hexa;
        stillSince_ = -1;
        lastBlockPress_ = frame_;
        secondsSinceBlock_ = 0;
    }
    // Nearly at rest, or waited long enough.
    if (frame_ - lastBlockPress_ < kTapGapFrames) return std::nullopt;
    eng::Rigidbody2D* body =
        hexa->rigitbody ? hexa->rigitbody.get() : hexa->object().getComponent<eng::Rigidbody2D>();
    float speed = 0;
    if (body) {
        eng::Vec2 v = body->velocity();
        speed = std::sqrt(v.x * v.x + v.y * v.y);
    }
    if (speed >= kRestSpeed)
        stillSince_ = -1;
    else if (stillSince_ < 0)
        stillSince_ = frame_;
    if (speed >= kRestSpeed && secondsSinceBlock_ < kMostRestSeconds) return std::nullopt;

    const eng::Affine2 worldToTower = game.object().localToWorld().inverse();
    const eng::Vec3 characterWorld = hexa->object().position();
    const eng::Vec2 character = worldToTower.apply({characterWorld.x, characterWorld.y});
    // Beyond the column it is falling past the tower (or bouncing off it), unless it has lain still
    // on blocks that stick out of it: then those are the way down, even where they reach above its
    // centre.
    const bool offColumn = std::fabs(character.x) > kColumnHalfWidth;
    if (offColumn && (stillSince_ < 0 || frame_ - stillSince_ < kOffColumnRestFrames)) return std::nullopt;

    const eng::Screen& screen = engine.screen();
    eng::PhysicsWorld* physics = eng::PhysicsWorld::of(engine);
    // The point of a block a press breaks: on screen, free of the interface, and on the block.
    auto tapPoint = [&](const eng::SceneObject& block) -> std::optional<eng::Vec2> {
        eng::Vec3 w = tapPointOf(block).position();
        eng::Vec2 p = camera->worldToScreen({w.x, w.y}, screen);
        if (!onScreen(p, screen)) return std::nullopt;
        if (engine.module<eng::UiModule>() && eng::UiModule::hitTest(engine, p)) return std::nullopt;
        if (physics) {
            eng::Vec2 at = camera->screenToWorld(p, screen);
            auto hit = physics->raycast(at, {0, 0}, 0);
            if (!hit || hit->object != &block) return std::nullopt;
        }
        return p;
    };

    if (game.isTutorial) {
        std::vector<eng::Ref<TileSprite>>* tiles = game.tiles();
        if (!tiles || tiles->empty() || !(*tiles)[0] || !shown(&(*tiles)[0]->object())) return std::nullopt;
        const eng::SceneObject& block = (*tiles)[0]->object();
        if (auto p = tapPoint(block)) return Target{block.path(), *p, true};
        return std::nullopt;
    }

    struct Candidate {
        const eng::SceneObject* block;
        Extent extent;
        float gap;  // horizontal distance from the character's x; 0 when the block spans it
    };
    std::vector<Candidate> below;
    for (eng::SceneObject* chunk : game.object().children()) {
        if (!shown(chunk)) continue;
        Pattern* pattern = chunk->getComponent<Pattern>();
        if (!pattern) continue;
        for (const auto& tile : pattern->tiles) {
            if (!tile || !shown(&tile->object())) continue;
            Extent e = extentOf(tile->object(), worldToTower);
            if (e.empty() || (offColumn ? e.minY >= character.y : e.maxY > character.y)) continue;
            float gap = character.x < e.minX ? e.minX - character.x : std::max(0.0f, character.x - e.maxX);
            below.push_back({&tile->object(), e, gap});
        }
    }
    // Nearest first: those spanning the character top down, then the others by distance.
    std::stable_sort(below.begin(), below.end(), [](const Candidate& a, const Candidate& b) {
        if (a.gap != b.gap) return a.gap < b.gap;
        return a.extent.maxY > b.extent.maxY;
    });
    struct Choice {
        const eng::SceneObject* block;
        eng::Vec2 point;
        bool edge;
    };
    std::vector<Choice> choices;
    for (const Candidate& c : below) {
        if (auto p = tapPoint(*c.block))
            choices.push_back({c.block, *p, std::fabs(c.extent.centreX()) > kEdgeCentreX});
        if (choices.size() >= 4) break;
    }
    // An edge cell drops the character toward the outside: only when nothing nearer the middle is
    // left, or when it is outside already.
    if (!offColumn && std::any_of(choices.begin(), choices.end(), [](const Choice& c) { return !c.edge; }))
        choices.erase(std::remove_if(choices.begin(), choices.end(), [](const Choice& c) { return c.edge; }),
                      choices.end());
    if (choices.empty()) return std::nullopt;
    std::size_t pick = choices.size() > 1 && random_.value() < kSecondChoiceChance ? 1 : 0;
    return Target{choices[pick].block->path(), choices[pick].point, true};
}

void AutoPlayer::press(eng::Engine& engine, const Target& target, bool wayOut) {
    engine.input().press(target.point);
    releasePending_ = true;
    releaseAt_ = target.point;
    lastPress_ = frame_;
    leaving_ = wayOut;
    if (wayOut) {
        waysOut_++;
        eng::Log::warning("autoplay: nothing to do for " + std::to_string(frame_ - lastPlannedPress_) +
                          " frames; pressing " + target.what + " to get out");
    } else {
        lastPlannedPress_ = frame_;
    }
    if (target.block) {
        lastBlockPress_ = frame_;
        secondsSinceBlock_ = 0;
    }
    taps_++;
    lastTarget_ = (target.block ? "block " : "button ") + target.what;
    if (target.block) return;
    if (target.what == "Canvas/Retry" || target.what == "Canvas/Next") {
        playsSinceErrand_++;
    } else if (playsSinceErrand_ >= playsBeforeErrand_ && target.what == kErrandButtons[nextErrand_]) {
        playsSinceErrand_ = 0;
        playsBeforeErrand_ =
            errandRandom_.rangeInclusive(kFewestPlaysBetweenErrands, kMostPlaysBetweenErrands);
        nextErrand_ = (nextErrand_ + 1) % static_cast<int>(std::size(kErrandButtons));
    } else if (target.what == "Canvas/Machine/Body") {
        drawPressedAt_ = frame_;
        draws_++;
    } else if (target.what == "Canvas/ResultPopUp/Panel/Close") {
        drawClosed_ = true;
    } else if (target.what == "Canvas/Tabs/TabSkin") {
        tabSwitched_ = true;
    }
}

void AutoPlayer::beforeFrame(eng::Engine& engine) {
    frame_++;
    secondsSinceBlock_ += engine.time().unscaledDeltaTime();
    eng::Input& input = engine.input();
    if (releasePending_) {
        input.release(releaseAt_);
        releasePending_ = false;
    }
    std::optional<Target> button = chooseButton(engine);
    // Long without a press of its own choosing and nothing it knows to press: what is on screen
    // is not what it knows, so out of it.
    bool wayOut = false;
    if (frame_ - lastPlannedPress_ >= kIdleFrames && (!button || button->what.empty()))
        if (std::optional<Target> out = chooseWayOut(engine)) {
            button = out;
            wayOut = true;
        }
    if (!button || button->what != seenButton_) {
        seenButton_ = button ? button->what : std::string();
        seenSince_ = frame_;
    }
    // Another finger (a script, the mouse) is on the screen: keep out of its way.
    if (input.held() || input.pressedThisFrame() || frame_ - lastPress_ < kTapGapFrames) return;
    if (button) {
        if (!button->what.empty() && frame_ - seenSince_ >= kButtonSettleFrames) {
            press(engine, *button, wayOut);
            seenSince_ = frame_;  // a press that missed is tried again after the same wait
        }
        return;
    }
    Game* game = findGame(engine);
    if (!game) return;
    if (std::optional<Target> block = chooseBlock(engine, *game)) press(engine, *block);
}

std::unique_ptr<eng::FrameInputSource> makeAutoPlayer(eng::Engine& engine, const eng::Options& options) {
    AutoPlayer::Settings settings;
    settings.seed = options.seed.value_or(engine.random().seed());
    settings.watchAds = options.ads == "watch";
    return std::make_unique<AutoPlayer>(settings);
}

}  // namespace st
