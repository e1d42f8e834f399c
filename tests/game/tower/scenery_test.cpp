/*
 * Drives clouds, the star field, the break effect and the sky phases with fixed time steps and
 * compares positions, scales, alphas and picture names with worked-out values. Each fixture test
 * instantiates prefabs under one shared parent, steps the engine, then reads the component and its
 * sprite back. Random choices are repeated often enough that the whole range should turn up, so
 * the sets of seen values can be compared exactly. The sky phase table is checked without an
 * engine, and its cloud rules are then applied to live clouds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/content.h"
#include "engine/assets/prefab.h"
#include "engine/assets/registry.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/alpha_tweener.h"
#include "engine/ui/sprite.h"
#include "game/tower/broken.h"
#include "game/tower/cloud.h"
#include "game/tower/sky_phase.h"
#include "game/tower/star.h"
#include "game/tower/tower_types.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

constexpr float kFrame = 1.0f / 60;

// The scenery prefabs on the real engine, as children of a stand-in for the tower's root, with
// the build's baked atlases.
class Scenery : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so no scenery carries over. make() relies on the
    // registered types and the content roots, so both are set up before any prefab is loaded.
    Scenery() {
        registerTowerTypes(eng::ComponentRegistry::of(engine));
        eng::Resources::of(engine).setRoots({ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
        game = engine.createObject("Game");
    }

    // The ASSERT macros need a function returning void, so failures are recorded with EXPECT and
    // null is returned. Callers must check the result before they use it.
    template <class T>
    T* make(const std::string& path) {
        auto prefab = eng::Resources::of(engine).load<eng::Prefab>(path);
        EXPECT_TRUE(prefab) << path;
        if (!prefab) return nullptr;
        eng::SceneObject* o = eng::instantiate(engine, prefab, game);
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_TRUE(c) << path;
        return c;
    }
    static eng::Sprite& sprite(eng::Component& c) { return *c.object().getComponent<eng::Sprite>(); }
    // Takes the digits after the last underscore, so "main_back_star_2" gives 2. A name with no
    // number there makes std::stoi throw.
    static int pictureNumber(eng::Component& c) {
        const std::string& name = sprite(c).spriteName;
        return std::stoi(name.substr(name.rfind('_') + 1));
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; i++) engine.frame(dt);
    }

    eng::test::TestEngine engine;
    eng::SceneObject* game = nullptr;
};

// With thirty whole speeds equally likely, 300 clouds miss a given one about 4 times in 100,000,
// which is why both ends of the range can be demanded below.
TEST_F(Scenery, CloudsDriftLeftAtAWholeSpeedFrom10To39) {
    std::vector<Cloud*> clouds;
    for (int i = 0; i < 300; i++) {
        clouds.push_back(make<Cloud>("Prefab/Cloud"));
        ASSERT_TRUE(clouds.back());
        clouds.back()->object().setLocalPosition({0, 50, 0});
    }
    frames(1);
    std::set<float> speeds;
    for (Cloud* c : clouds) {
        float v = c->randomSpeed();
        speeds.insert(v);
        EXPECT_EQ(v, std::floor(v));
        // Exactly one frame has run, so a cloud at speed 39 should stand at x = -0.65 and one at
        // 10 at about -0.167.
        EXPECT_NEAR(c->object().localPosition().x, -v * kFrame, 1e-4);
        EXPECT_EQ(c->object().localPosition().y, 50);
    }
    // A std::set is sorted, so its first and last elements are the slowest and fastest clouds.
    EXPECT_EQ(*speeds.begin(), 10);
    EXPECT_EQ(*speeds.rbegin(), 39);
}

TEST_F(Scenery, ACloudPastTheLeftEdgeComesBackAtTheRightWithAPictureOfItsKind) {
    struct Case {
        int type;
        std::set<int> after;
    };
    // Types 1 and 2 form one kind and 3 and 4 another; a wrap may pick either picture of the pair.
    // Types 0 and 5 belong to neither pair and must keep their picture.
    const Case cases[] = {{1, {1, 2}}, {2, {1, 2}}, {3, {3, 4}}, {4, {3, 4}}, {0, {0}}, {5, {5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        Cloud* cloud = make<Cloud>("Prefab/Cloud");
        ASSERT_TRUE(cloud);
        cloud->UpdateSkin(c.type);
        std::set<int> seen;
        // If both pictures of a pair are equally likely, 24 wraps show only one of them about once
        // in eight million runs.
        for (int wrap = 0; wrap < 24; wrap++) {
            // Even the slowest cloud, at 10, moves 0.167 in a frame and so passes -650 from here.
            // The wrap must then put it at exactly 650, with no overshoot carried over, and leave
            // y alone.
            cloud->object().setLocalPosition({-649.99f, 123, 0});
            frames(1);
            ASSERT_EQ(cloud->object().localPosition().x, 650);
            ASSERT_EQ(cloud->object().localPosition().y, 123);
            seen.insert(cloud->type());
            EXPECT_EQ(sprite(*cloud).spriteName, "main_cloud_" + std::to_string(cloud->type()));
            if (c.type >= 1 && c.type <= 4) {
                EXPECT_TRUE(sprite(*cloud).frame()) << "baked in the prefab's atlas";
            }
        }
        EXPECT_EQ(seen, c.after);
        cloud->object().destroy();
    }
}

TEST_F(Scenery, UpdateSkinShowsThePictureAtScaleOneAndBreathesOnlyForOneToFour) {
    struct Case {
        int type;
        // The scale at the far end of a breath, which starts from 1: types 1 and 3 shrink to 0.9,
        // types 2 and 4 grow to 1.2.
        float breath;  // 0: none
    };
    const Case cases[] = {{0, 0}, {1, 0.9f}, {2, 1.2f}, {3, 0.9f}, {4, 1.2f}, {5, 0}};
    constexpr int kBreathFrames = 312;  // 5.2 s
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        Cloud* cloud = make<Cloud>("Prefab/Cloud");
        ASSERT_TRUE(cloud);
        // The longest case runs 100 + 3 * 312 = 1036 frames, about 17.3 s. At the top speed of 39
        // that is a drift of 673, ending near x = -73.
        cloud->object().setLocalPosition({600, 0, 0});  // far from the wrap for the whole case
        // Type 2 is put in mid-breath first, so that the scale of 1 expected after the next
        // UpdateSkin proves a reset and not just an untouched start value.
        cloud->UpdateSkin(2);
        frames(100);
        // The old sequence is held here because seq() gives the new one, or null, once UpdateSkin
        // has run.
        auto earlier = cloud->seq();
        ASSERT_GT(cloud->object().localScale().x, 1.05f) << "mid-breath";

        cloud->UpdateSkin(c.type);
        EXPECT_EQ(sprite(*cloud).spriteName, "main_cloud_" + std::to_string(c.type));
        EXPECT_EQ(cloud->object().localScale(), (eng::Vec3{1, 1, 1}));
        EXPECT_TRUE(earlier->isKilled());
        if (c.breath == 0) {
            EXPECT_EQ(cloud->seq(), nullptr);
            frames(kBreathFrames);
            EXPECT_EQ(cloud->object().localScale(), (eng::Vec3{1, 1, 1}));
        } else {
            // The third leg shows that the breath repeats; a single trip out and back would still
            // be at 1.
            const float expected[] = {c.breath, 1, c.breath};  // out, back, and out again
            for (float want : expected) {
                frames(kBreathFrames);
                eng::Vec3 s = cloud->object().localScale();
                EXPECT_NEAR(s.x, want, 0.005f);
                EXPECT_EQ(s.x, s.y);
                EXPECT_EQ(s.z, s.x);
            }
        }
        cloud->object().destroy();
        frames(1);
    }
}

TEST_F(Scenery, TheStarFieldStartsOnPictureTwoAndChangesEveryFiveSecondsAfterItDims) {
    Star* star = make<Star>("Prefab/Star");
    ASSERT_TRUE(star);
    auto* fade = star->object().getComponent<eng::AlphaTweener>();
    ASSERT_TRUE(fade);
    frames(1);
    EXPECT_EQ(sprite(*star).spriteName, "main_back_star_2");
    EXPECT_FALSE(fade->isForward());

    struct Change {
        int frame;
        int picture;
        float alpha;
    };
    // Both lists store the alpha from before the frame in which the event was seen, since that
    // same frame may already have begun to move it.
    std::vector<Change> dims, changes;  // picture: the one shown
    int last = pictureNumber(*star);
    bool forward = false;
    // f counts frames since the star was made, and frame 1 has already run. The 1080 frames take
    // in the third change, due near 1050, and stop short of a fourth dimming near 1200, so exactly
    // three of each are expected.
    for (int f = 2; f <= 18 * 60; f++) {
        float alphaBefore = sprite(*star).color.a;
        frames(1);
        // Records only the turn from not forward to forward; the fade stays forward for many
        // frames, and each would otherwise count as a new dimming.
        if (fade->isForward() && !forward) dims.push_back({f, pictureNumber(*star), alphaBefore});
        forward = fade->isForward();
        if (int p = pictureNumber(*star); p != last) {
            changes.push_back({f, p, alphaBefore});
            last = p;
            EXPECT_TRUE(sprite(*star).frame()) << "baked in the prefab's atlas";
            EXPECT_FALSE(fade->isForward()) << "the change brightens the field again";
        }
    }
    ASSERT_EQ(dims.size(), 3u);
    ASSERT_EQ(changes.size(), 3u);
    // The field starts on picture 2, so the cycle runs 3, 1 and back to 2.
    const int pictures[] = {3, 1, 2};
    for (std::size_t i = 0; i < 3; i++) {
        SCOPED_TRACE("change " + std::to_string(i + 1));
        EXPECT_NEAR(dims[i].frame, 300 * static_cast<int>(i + 1), 1);
        EXPECT_NEAR(dims[i].alpha, fade->from, 1e-3) << "bright until it dims";
        // The picture changes 2.5 s after dimming starts, so the first change falls near frame
        // 450.
        EXPECT_NEAR(changes[i].frame - dims[i].frame, 150, 1);
        EXPECT_EQ(changes[i].picture, pictures[i]);
        EXPECT_NEAR(changes[i].alpha, fade->to, 1e-3) << "dimmed when the picture changes";
    }
}

// The tower hides the field by day; one hidden while it waits to change must not come back dim.
TEST_F(Scenery, AStarFieldHiddenWhileDimmedChangesAndBrightensWhenShownAgain) {
    Star* star = make<Star>("Prefab/Star");
    ASSERT_TRUE(star);
    auto* fade = star->object().getComponent<eng::AlphaTweener>();
    // Dimming starts near frame 300 and the change is due 150 frames later, so about 90 frames of
    // waiting remain when the field is hidden. The 150 frames run after it is shown again cover
    // those 90 and leave 60 for brightening.
    frames(5 * 60 + 60);  // a second into the dimming
    ASSERT_TRUE(fade->isForward());
    star->object().setActive(false);
    frames(3 * 60);
    star->object().setActive(true);
    frames(2 * 60 + 30);
    EXPECT_EQ(sprite(*star).spriteName, "main_back_star_3");
    EXPECT_NEAR(sprite(*star).color.a, fade->from, 1e-3);
}

TEST_F(Scenery, TheBreakEffectShowsFourPicturesThenRemovesItself) {
    struct Case {
        float dt;
        // The effect starts on picture 1, which is never seen at a frame's end. The fourth frame
        // removes it, so nothing is recorded for that one.
        std::vector<int> atFrameEnds;  // the picture after each frame until it is gone
    };
    const Case cases[] = {
        // A long frame moves on one picture, however long it is.
        {0.25f, {2, 3, 4}},
        {1.0f / 3, {2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.dt));
        Broken* effect = make<Broken>("Prefab/Broken");
        ASSERT_TRUE(effect);
        // The Ref turns false when the object is destroyed, while the raw effect pointer would be
        // left dangling. The loops therefore test o before each access.
        eng::Ref<eng::SceneObject> o = &effect->object();
        std::vector<int> seen;
        for (int f = 0; f < 10 && o; f++) {
            frames(1, c.dt);
            if (o) seen.push_back(pictureNumber(*o->getComponent<Broken>()));
        }
        EXPECT_EQ(seen, c.atFrameEnds);
        EXPECT_FALSE(o);
        EXPECT_FALSE(game->isDestroyPending()) << "only the effect goes";
    }

    // At 60 frames a second every picture shows for a tenth of a second.
    Broken* effect = make<Broken>("Prefab/Broken");
    ASSERT_TRUE(effect);
    eng::Ref<eng::SceneObject> o = &effect->object();
    // Indexed by picture number. The -1 marks a picture not yet seen, so a skipped one also fails
    // the spacing check below.
    std::vector<int> firstFrame(6, -1);
    int f = 0;
    // f is declared outside the loop because its final value is the effect's lifetime in frames:
    // 0.4 s is 24, and the tolerance accepts 22 to 26.
    for (; o && f < 60; f++) {
        int p = effect->animFrame();
        if (firstFrame[p] < 0) firstFrame[p] = f;
        EXPECT_TRUE(sprite(*effect).frame()) << "baked in the prefab's atlas";
        frames(1);
    }
    EXPECT_FALSE(o);
    for (int p = 2; p <= 4; p++) EXPECT_NEAR(firstFrame[p] - firstFrame[p - 1], 6, 1) << "picture " << p;
    EXPECT_NEAR(f * kFrame, 0.4f, 2.5f * kFrame) << "gone after about 0.4 s";
}

TEST(SkyPhase, DaySunsetNightAndBackToDay) {
    using V = CloudRule::Visibility;
    struct Case {
        int index;
        int r, g, b;
        bool stars;
        V clouds;
        int firstType, lastType;
    };
    const Case cases[] = {
        {1, 97, 186, 255, false, V::Show, 1, 2},
        {2, 234, 135, 42, false, V::Keep, 3, 4},
        {3, 45, 104, 140, true, V::Hide, 0, 0},
    };
    // The index is advanced only by nextSkyPhase, so the walk 1, 2, 3, 1 tests the order too; the
    // fourth pass compares with the first case again.
    int index = kFirstSkyPhase;
    for (int change = 0; change <= 3; change++) {
        const Case& c = cases[change % 3];
        SCOPED_TRACE("after " + std::to_string(change) + " changes");
        ASSERT_EQ(index, c.index);
        const SkyPhase* phase = skyPhase(index);
        ASSERT_TRUE(phase);
        EXPECT_EQ(phase->index, c.index);
        EXPECT_EQ(phase->background, eng::Color::fromBytes(c.r, c.g, c.b, 255));
        EXPECT_EQ(phase->showsStars, c.stars);
        EXPECT_EQ(phase->clouds.visibility, c.clouds);
        EXPECT_EQ(phase->clouds.firstType, c.firstType);
        EXPECT_EQ(phase->clouds.lastType, c.lastType);
        index = nextSkyPhase(index);
    }

    // Capturing starts after the valid lookups. Each index just outside 1 to 3 must give null and
    // log one warning.
    eng::LogCapture log;
    EXPECT_EQ(skyPhase(0), nullptr);
    EXPECT_EQ(skyPhase(4), nullptr);
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "Sky phase"), 2);
}

TEST_F(Scenery, EachSkyPhaseAppliesItsCloudRuleToRealClouds) {
    Cloud* shown = make<Cloud>("Prefab/Cloud");
    Cloud* hidden = make<Cloud>("Prefab/Cloud");
    ASSERT_TRUE(shown && hidden);
    frames(1);
    struct Case {
        int phase;
        bool shownAfter, hiddenAfter;
        std::set<int> types;  // empty: the pictures stay
    };
    const Case cases[] = {
        {2, true, false, {3, 4}},
        {3, false, false, {}},
        {1, true, true, {1, 2}},  // day shows every cloud again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("phase " + std::to_string(c.phase));
        const SkyPhase* phase = skyPhase(c.phase);
        ASSERT_TRUE(phase);
        std::set<int> seen;
        // Each round starts again with one active and one inactive cloud, both on type 9, which no
        // rule picks. A 9 left in seen therefore means a cloud kept its picture. Phase 2 expects
        // only 3 and 4, so a cloud that stays hidden must be given a new picture as well.
        for (int round = 0; round < 16; round++) {
            shown->object().setActive(true);
            hidden->object().setActive(false);
            shown->UpdateSkin(9);
            hidden->UpdateSkin(9);
            applyCloudRule(phase->clouds, *shown);
            applyCloudRule(phase->clouds, *hidden);
            EXPECT_EQ(shown->object().activeSelf(), c.shownAfter);
            EXPECT_EQ(hidden->object().activeSelf(), c.hiddenAfter);
            seen.insert(shown->type());
            seen.insert(hidden->type());
        }
        EXPECT_EQ(seen, c.types.empty() ? std::set<int>{9} : c.types);
    }
    // Relies on the day case being last: it leaves both clouds active with type 1 or 2, which are
    // types that breathe.
    frames(1);
    EXPECT_TRUE(shown->seq() && shown->seq()->isPlaying()) << "a cloud shown by day breathes";
}

}  // namespace
}  // namespace st
