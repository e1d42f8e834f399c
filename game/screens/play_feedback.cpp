#include "game/screens/play_feedback.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_rect.h"
#include "engine/ui/sprite.h"
#include "game/screens/game_coin_label.h"
#include "game/screens/game_score_label.h"
#include "game/screens/ingame_coin_label.h"
#include "game/tower/game.h"
#include "game/tower/game_manager.h"

namespace st {

namespace {

/// The interface's layer: the canvas camera draws it.
constexpr int kInterfaceLayer = 5;
/// Above the counters (their text is at depth 2), under nothing that matters for half a second.
constexpr int kEffectDepth = 3;
/// The pop's face and shadow: white over the counters' brown, readable on every block colour.
constexpr eng::Color kPopFace = eng::Color::fromBytes(255, 255, 255);
constexpr eng::Color kPopShadow = eng::Color::fromBytes(74, 50, 40);
constexpr float kPopFontSize = 48;
/// Half the width of "+5" at that size, and the largest swell of its entrance.
constexpr float kPopHalfWidth = 34;
constexpr float kPopSwell = 1.2f;
/// Between the pop's text and the character's picture, in interface units.
constexpr float kPopGap = 6;
constexpr eng::Vec3 kShadowOffset{2, -3, 0};
/// The coin rises this far above the straight line on its way to the counter.
constexpr float kCoinArc = 90;

float easeOut(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

eng::SceneObject* PlayFeedback::makeChild(const char* name, eng::SceneObject& parent) {
    eng::SceneObject* o = engine().createObject(name, &parent);
    o->setLayer(kInterfaceLayer);
    return o;
}

void PlayFeedback::onStart() {
    for (Pop& pop : pops_) {
        eng::SceneObject* o = makeChild("Pop", object());
        eng::SceneObject* shadow = makeChild("Shadow", *o);
        shadow->setLocalPosition(kShadowOffset);
        eng::SceneObject* face = makeChild("Face", *o);
        for (eng::SceneObject* part : {shadow, face}) {
            auto* label = part->addComponent<eng::Label>();
            label->fontSize = kPopFontSize;
            label->bold = true;
            label->depth = kEffectDepth;
            label->color = part == face ? kPopFace : kPopShadow;
        }
        pop.object = o;
        pop.face = face->getComponent<eng::Label>();
        pop.shadow = shadow->getComponent<eng::Label>();
        o->setActive(false);
    }
    for (Coin& coin : coins_) {
        eng::SceneObject* o = makeChild("Coin", object());
        auto* sprite = o->addComponent<eng::Sprite>();
        sprite->atlas = coinAtlas;
        sprite->spriteName = "icon_coin";
        sprite->depth = kEffectDepth;
        sprite->makePixelPerfect();
        coin.object = o;
        o->setActive(false);
    }

    for (eng::SceneObject* o = &object(); o && !interfaceCamera_; o = o->parent())
        interfaceCamera_ = o->getComponent<eng::Camera>();
    if (Game* game = Game::Existing()) {
        towerCamera_ = game->gameCamera;
        game->OnBlockBroken.subscribe(*this, [this](const BlockBreak& report) { onBreak(report); });
    }
    if (auto* score = engine().findFirst<GameScoreLabel>()) scoreBump_.object = &score->object();
    if (auto* icon = engine().findFirst<IngameCoinLabel>()) coinBump_.object = &icon->object();
    if (GameManager* manager = GameManager::Existing()) {
        manager->OnChangeScore.subscribe(*this, [this](int) { bump(scoreBump_); });
        // A coin in flight bumps the counter when it lands; a change with none in the air (a reward)
        // bumps it at once.
        manager->OnChangeCoin.subscribe(*this, [this](int) {
            if (std::none_of(coins_.begin(), coins_.end(), [](const Coin& c) { return c.time >= 0; }))
                bump(coinBump_);
        });
    }
}

bool PlayFeedback::toInterface(eng::Vec3 world, eng::Vec3& out) const {
    eng::Camera* tower = towerCamera_.get();
    eng::Camera* ui = interfaceCamera_.get();
    if (!tower || !ui) return false;
    const eng::Vec2 screen = tower->worldToScreen({world.x, world.y}, engine().screen());
    const eng::Vec2 at = object().worldToLocal(ui->screenToWorld(screen, engine().screen()));
    out = {at.x, at.y, 0};
    return true;
}

bool PlayFeedback::characterBox(eng::Vec2& min, eng::Vec2& max) const {
    Game* game = Game::Existing();
    eng::Sprite* picture = game && game->hexa ? game->hexa->object().getComponent<eng::Sprite>() : nullptr;
    if (!picture || !picture->object().activeInHierarchy()) return false;
    const eng::Vec2 size = picture->size();
    const eng::Vec3 scale = picture->object().lossyScale();
    const eng::Vec3 p = picture->object().position();
    const eng::Vec2 pivot = picture->drawPivot();
    eng::Vec3 a, b;
    if (!toInterface({p.x - size.x * scale.x * pivot.x, p.y - size.y * scale.y * pivot.y, 0}, a) ||
        !toInterface({p.x + size.x * scale.x * (1 - pivot.x), p.y + size.y * scale.y * (1 - pivot.y), 0}, b))
        return false;
    min = {std::min(a.x, b.x), std::min(a.y, b.y)};
    max = {std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

eng::Vec3 PlayFeedback::popStart(eng::Vec3 block) const {
    eng::Vec2 min, max;
    if (!characterBox(min, max)) return block;
    // The pop's whole path, from its swell at the block to the top of its rise.
    const float halfWidth = kPopHalfWidth * kPopSwell, halfHeight = kPopFontSize * 0.5f * kPopSwell;
    const bool besideIt = block.x + halfWidth <= min.x || block.x - halfWidth >= max.x;
    const bool apart = block.y + kPopRise + halfHeight <= min.y || block.y - halfHeight >= max.y;
    if (besideIt || apart) return block;
    // Under the character (the block it stands on, mostly): beside it, on the block's side, or on
    // the other side where that would leave the screen.
    const float room = eng::LayoutRect::visibleSize(engine().screen()).x * 0.5f;
    const float right = max.x + kPopGap + halfWidth, left = min.x - kPopGap - halfWidth;
    const bool toRight =
        block.x >= (min.x + max.x) * 0.5f ? right + halfWidth <= room : left - halfWidth < -room;
    return {toRight ? right : left, block.y, block.z};
}

void PlayFeedback::onBreak(const BlockBreak& report) {
    eng::Vec3 at;
    if (!toInterface(report.worldPosition, at)) return;
    if (report.points > 0) showPop(popStart(at), report.points);
    if (report.coins > 0) flyCoin(at);
}

void PlayFeedback::showPop(eng::Vec3 at, int points) {
    Pop& pop = pops_[static_cast<std::size_t>(nextPop_)];
    nextPop_ = (nextPop_ + 1) % kPopCount;
    eng::SceneObject* o = pop.object.get();
    if (!o) return;
    const std::string text = "+" + std::to_string(points);
    // Set only when it differs, so the label keeps the text it rendered.
    for (eng::Label* label : {pop.face.get(), pop.shadow.get()})
        if (label && label->text != text) label->text = text;
    pop.from = at;
    pop.time = 0;
    o->setActive(true);
    updatePop(pop, 0);
}

void PlayFeedback::flyCoin(eng::Vec3 from) {
    Coin& coin = coins_[static_cast<std::size_t>(nextCoin_)];
    nextCoin_ = (nextCoin_ + 1) % kCoinCount;
    eng::SceneObject* o = coin.object.get();
    if (!o) return;
    coin.from = from;
    coin.time = 0;
    o->setActive(true);
    updateCoin(coin, 0);
}

void PlayFeedback::bump(Bump& b) {
    eng::SceneObject* o = b.object.get();
    if (!o) return;
    // The count-up changes the score every frame: a bump already under way runs on.
    if (b.time >= 0 && b.time < kBumpSeconds * 0.5f) return;
    if (b.time < 0) b.rest = o->localScale();
    b.time = 0;
}

void PlayFeedback::updatePop(Pop& pop, float dt) {
    eng::SceneObject* o = pop.object.get();
    if (!o) return;
    pop.time += dt;
    const float t = pop.time / kPopSeconds;
    if (t >= 1) {
        pop.time = -1;
        o->setActive(false);
        return;
    }
    o->setLocalPosition({pop.from.x, pop.from.y + kPopRise * easeOut(t), 0});
    // A quick swell in, then it holds and fades over the second half.
    const float grow = t < 0.15f ? 0.6f + (kPopSwell - 0.6f) * (t / 0.15f)
                                 : (t < 0.3f ? kPopSwell - (kPopSwell - 1) * ((t - 0.15f) / 0.15f) : 1.0f);
    o->setLocalScale({grow, grow, 1});
    const float alpha = t < 0.5f ? 1.0f : 1 - (t - 0.5f) / 0.5f;
    if (eng::Label* face = pop.face.get()) face->setAlpha(alpha);
    if (eng::Label* shadow = pop.shadow.get()) shadow->setAlpha(alpha);
}

void PlayFeedback::updateCoin(Coin& coin, float dt) {
    eng::SceneObject* o = coin.object.get();
    if (!o) return;
    coin.time += dt;
    const float t = coin.time / kCoinSeconds;
    eng::SceneObject* target = coinBump_.object.get();
    if (t >= 1 || !target) {
        coin.time = -1;
        o->setActive(false);
        bump(coinBump_);
        return;
    }
    const eng::Vec2 to2 = object().worldToLocal({target->position().x, target->position().y});
    const eng::Vec3 to{to2.x, to2.y, 0};
    // Slow off the block, fast into the counter, over a low arc.
    const float s = t * t;
    eng::Vec3 p = eng::lerp(coin.from, to, s);
    p.y += kCoinArc * 4 * s * (1 - s);
    o->setLocalPosition(p);
    const float size = 1.2f - 0.3f * s;
    o->setLocalScale({size, size, 1});
}

void PlayFeedback::updateBump(Bump& b, float dt) {
    eng::SceneObject* o = b.object.get();
    if (b.time < 0 || !o) return;
    b.time += dt;
    const float t = b.time / kBumpSeconds;
    if (t >= 1) {
        o->setLocalScale(b.rest);
        b.time = -1;
        return;
    }
    const float k = 1 + (kBumpScale - 1) * (t < 0.3f ? t / 0.3f : 1 - (t - 0.3f) / 0.7f);
    o->setLocalScale({b.rest.x * k, b.rest.y * k, b.rest.z});
}

void PlayFeedback::onUpdate() {
    const float dt = engine().time().deltaTime();
    for (Pop& pop : pops_)
        if (pop.time >= 0) updatePop(pop, dt);
    for (Coin& coin : coins_)
        if (coin.time >= 0) updateCoin(coin, dt);
    updateBump(scoreBump_, dt);
    updateBump(coinBump_, dt);
}

int PlayFeedback::playingCount() const {
    int n = 0;
    for (const Pop& pop : pops_) n += pop.time >= 0;
    for (const Coin& coin : coins_) n += coin.time >= 0;
    return n;
}

void PlayFeedback::describe(nlohmann::json& out) const {
    out["pool"] = poolSize();
    out["playing"] = playingCount();
}

}  // namespace st
