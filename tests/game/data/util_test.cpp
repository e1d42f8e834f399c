/*
 * Checks small gameplay helpers: calls delayed on behalf of a component, lookups with a default,
 * string splitting, counting and tagging, and edits to a scene object's placement, layer and tag.
 * The delay tests share a fixture that steps its engine in fixed 0.05 s frames, so each knows how
 * much game time has passed when it looks at the call counter. Tests that need scene objects or
 * random numbers build an engine of their own and hold its objects by raw pointer, so the engine
 * has to outlive those uses. The dictionary and string tests need no engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/engine.h"
#include "game/data/util/component_extension.h"
#include "game/data/util/dictionary_extensions.h"
#include "game/data/util/placement_extension.h"
#include "game/data/util/scene_object_extension.h"
#include "game/data/util/string_extensions.h"
#include "game/data/util/string_utility.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

using eng::Engine;
using eng::SceneObject;
using eng::Vec3;

// Adds nothing to the base component; it exists so that a delayed call has something to belong to,
// which can then be destroyed or deactivated.
class Owner : public eng::Component {};

class DelayMethodTest : public ::testing::Test {
protected:
    // Turns a time into whole 0.05 s frames. Rounding matters because the division is done in
    // floating point: 0.3 / 0.05 may come out just under 6, and truncating it would lose a frame.
    void run(float seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / 0.05f)); frames > 0; frames--)
            engine.frame(0.05f);
    }

    // The members are initialised in the order they are declared, and each one uses those above
    // it: the engine makes the object, and the object makes the component. Reordering them would
    // read members that are not yet built.
    eng::test::TestEngine engine;
    SceneObject* object = engine.createObject("owner");
    Owner* owner = object->addComponent<Owner>();
    int calls = 0;
    // Captures the fixture rather than a value, so the routines given this function all add to the
    // same `calls`.
    std::function<void()> count = [this] { calls++; };
};

TEST_F(DelayMethodTest, WaitsScaledTimeAndHoldsWhileTheGameIsPaused) {
    DelayRoutine routine = ComponentExtension::DelayMethod(*owner, 0.5f, count);
    run(0.2f);  // not started yet: nothing waits
    EXPECT_TRUE(routine.Start());
    // The wait now stands at 0.2 s of 0.5 s. Had the frames before Start counted, it would be 0.4
    // s and the call would come too early further down.
    run(0.2f);
    engine.time().setTimeScale(0);
    // Forty frames pass here, but at time scale 0 they add nothing to the wait.
    run(2.0f);
    EXPECT_EQ(calls, 0);
    engine.time().setTimeScale(1);
    // Brings the wait to 0.2 + 0.25 = 0.45 s, one frame short of the delay. The next two frames
    // carry it past 0.5 s.
    run(0.25f);
    EXPECT_EQ(calls, 0);
    run(0.1f);
    EXPECT_EQ(calls, 1);
    // A further second, twice the delay, shows that the routine does not repeat.
    run(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayMethodTest, NeverCallsInsideStartAndRunsOnce) {
    // Even with no delay the call is left to a later frame, so code after Start can rely on it not
    // having happened yet.
    DelayRoutine routine = ComponentExtension::DelayMethod(*owner, 0, count);
    EXPECT_TRUE(routine.Start());
    EXPECT_EQ(calls, 0);
    // A second Start is refused while the call is still pending, and again below once it has been
    // made, so one routine gives at most one call.
    EXPECT_FALSE(routine.Start());
    run(0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(routine.Start());
    run(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayMethodTest, IsDroppedWhenTheOwnerGoesFirst) {
    const std::pair<const char*, bool> cases[] = {{"destroyed", true}, {"deactivated", false}};
    for (const auto& [what, destroy] : cases) {
        SCOPED_TRACE(what);
        // Each case gets its own object, because the first destroys it. The counter is reset as
        // well, so a failure in one case does not carry over to the next.
        SceneObject* o = engine.createObject("owner");
        calls = 0;
        DelayRoutine routine = ComponentExtension::DelayMethod(*o->addComponent<Owner>(), 0.3f, count);
        routine.Start();
        // Leaves 0.2 s of the 0.3 s wait outstanding, so the owner goes while the call is pending.
        run(0.1f);
        if (destroy) {
            o->destroy();
            run(1.0f);
        } else {
            o->setActive(false);
            // Inactive for 0.5 s, longer than the wait that was left. The second run of 0.5 s,
            // after reactivation, would show a wait that had merely been suspended.
            run(0.5f);
            o->setActive(true);  // back in time, but the call was dropped
            run(0.5f);
        }
        EXPECT_EQ(calls, 0);
    }
    Owner* gone = engine.createObject("gone")->addComponent<Owner>();
    DelayRoutine late = ComponentExtension::DelayMethod(*gone, 0, count);
    gone->object().destroy();
    EXPECT_FALSE(late.Start());  // its owner is on the way out before it started
    run(0.05f);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayMethodTest, HandsOverTheValuesCopiedWhenItWasMade) {
    // The callbacks append here by reference, while the values they print arrive as arguments.
    // That separates what is copied when the routine is made from what is read at the call.
    std::string seen;
    int value = 1;
    std::string text = "one";
    DelayRoutine a = ComponentExtension::DelayMethod(
        *owner, 0.1f, [&](int v) { seen += std::to_string(v) + ";"; }, value);
    DelayRoutine b = ComponentExtension::DelayMethod(
        *owner, 0.1f, [&](int v, const std::string& t) { seen += std::to_string(v) + t + ";"; }, value, text);
    DelayRoutine c = ComponentExtension::DelayMethod(
        *owner, 0.1f,
        [&](int v, const std::string& t, float f) { seen += std::to_string(v) + t + std::to_string(f); },
        value, text, 0.5f);
    // Changed after the routines were made but before any of them starts. A routine that kept
    // references, or copied its arguments in Start, would print 2 and "two".
    value = 2;
    text = "two";
    a.Start();
    b.Start();
    c.Start();
    run(0.2f);
    // The three delays are equal, so the text also fixes the order of the calls as the order of
    // the starts. std::to_string writes a float with six decimals, hence 0.500000.
    EXPECT_EQ(seen, "1;1one;1one0.500000");
}

TEST(DictionaryExtensions, GivesTheDefaultForAnAbsentTableOrKey) {
    StringIntDictionary table;
    table.set("0", 120);
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(nullptr, "0", -1), -1);
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(&table, "30", -1), -1);
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(&table, "0", -1), 120);
    const std::map<std::string, float> map = {{"a", 1.5f}};
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(&map, "a", 0.f), 1.5f);
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(&map, "b", 9.f), 9.f);
    using FloatMap = std::map<std::string, float>;
    // A bare nullptr carries no map type to deduce, so the template argument has to be spelled
    // out.
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault<FloatMap>(nullptr, "a", 9.f), 9.f);
}

TEST(StringExtensions, SplitKeepsEmptyPieces) {
    // Text holding n separators gives n + 1 pieces: "a,,b" has two commas and gives three, the
    // middle one empty. Empty text is therefore one empty piece, and an empty separator leaves the
    // text whole.
    const std::tuple<const char*, const char*, std::vector<std::string>> cases[] = {
        {"a,,b", ",", {"a", "", "b"}},    {",a,", ",", {"", "a", ""}}, {"", ",", {""}},
        {"a--b--", "--", {"a", "b", ""}}, {"abc", "", {"abc"}},        {"1:2:3", ";", {"1:2:3"}},
    };
    for (const auto& [text, separator, pieces] : cases)
        EXPECT_EQ(StringExtensions::Split(text, separator), pieces)
            << "'" << text << "' by '" << separator << "'";
}

TEST(StringExtensions, CountOfCountsOverlappingMatches) {
    // Matches may share characters: "aa" is found in "aaa" at 0 and at 1. The counts of the pieces
    // are added up, so "abab" gives 2 for "ab" plus 2 for "b", and a piece listed twice counts
    // twice. An empty piece adds 0.
    const std::tuple<const char*, std::vector<std::string>, int> cases[] = {
        {"aaa", {"aa"}, 2}, {"aaaa", {"aa"}, 3},  {"abab", {"ab", "b"}, 4}, {"aaa", {""}, 0},
        {"", {"a"}, 0},     {"abc", {"abcd"}, 0}, {"xyx", {"x", "x"}, 4},
    };
    for (const auto& [text, pieces, count] : cases)
        EXPECT_EQ(StringExtensions::CountOf(text, pieces), count) << text;
}

TEST(StringExtensions, ComparisonsAreExact) {
    const std::vector<std::string> scenes = {"", "Game", "Result"};
    // An empty string is matched like any other: it is found here because the list holds one, and
    // not in the empty list below.
    EXPECT_TRUE(StringExtensions::AnyEqual("", scenes));
    EXPECT_TRUE(StringExtensions::AnyEqual("Result", scenes));
    EXPECT_FALSE(StringExtensions::AnyEqual("game", scenes));
    EXPECT_FALSE(StringExtensions::AnyEqual("", {}));
    EXPECT_TRUE(StringExtensions::ContainsFormatInFront("Pattern_12", "Pattern_"));
    EXPECT_FALSE(StringExtensions::ContainsFormatInFront("Pat", "Pattern_"));
    EXPECT_FALSE(StringExtensions::ContainsFormatInFront("pattern_1", "Pattern_"));
    EXPECT_TRUE(StringExtensions::ContainsFormatInFront("x", ""));
    std::string empty;
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(nullptr));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(" "));
}

TEST(StringExtensions, RichTextTags) {
    EXPECT_EQ(StringExtensions::Red("x"), "<color=red>x</color>");
    EXPECT_EQ(StringExtensions::Coloring("x", "#ff0000"), "<color=#ff0000>x</color>");
    EXPECT_EQ(StringExtensions::Small("x"), "<size=9>x</size>");
    EXPECT_EQ(StringExtensions::Medium("x"), "<size=11>x</size>");
    EXPECT_EQ(StringExtensions::Large("x"), "<size=16>x</size>");
    EXPECT_EQ(StringExtensions::Bold(StringExtensions::Italic("x")), "<b><i>x</i></b>");
}

// The tolerance absorbs the rounding of positions and angles that pass through a rotated parent.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(PlacementExtension, SettersChangeOnlyTheNamedComponents) {
    eng::test::TestEngine engine;
    SceneObject* parent = engine.createObject("parent");
    // Moved, turned by a quarter and scaled by two, so that world and local values differ on each
    // axis tested and mixing them up shows.
    parent->setLocalPosition({100, 50, 1});
    parent->setLocalEulerAngles({0, 0, 90});
    parent->setLocalScale({2, 2, 1});
    SceneObject* t = engine.createObject("t", parent);
    t->setLocalPosition({1, 2, 3});
    t->setLocalScale({1, 1, 1});

    PlacementExtension::SetLocalPositionX(*t, 7);
    expectNear(t->localPosition(), {7, 2, 3});
    PlacementExtension::AddLoacalPositionY(*t, -2);
    expectNear(t->localPosition(), {7, 0, 3});
    // Local (7, 0, 3) is doubled to (14, 0, 3), turned to (0, 14, 3) and moved to (100, 64, 4).
    Vec3 world = t->position();
    // The parent's quarter turn makes a world y change a local x change: world y 10 needs local x
    // (10 - 50) / 2 = -20.
    PlacementExtension::SetPositionY(*t, 10);  // in world units, through the turned, scaled parent
    expectNear(t->position(), {world.x, 10, world.z});
    PlacementExtension::AddPositionX(*t, 4);
    expectNear(t->position(), {world.x + 4, 10, world.z});
    PlacementExtension::SetLocalScaleY(*t, 3);
    PlacementExtension::AddLoacalScaleZ(*t, 1);
    expectNear(t->localScale(), {1, 3, 2});
    PlacementExtension::SetLocalEulerAngleZ(*t, 30);
    expectNear(t->localEulerAngles(), {0, 0, 30});
    // The parent's 90 degrees add to the local 30. Setting the world angle to 45 below works
    // backwards: 45 - 90 = -45.
    expectNear(t->eulerAngles(), {0, 0, 120});
    PlacementExtension::SetEulerAngleZ(*t, 45);
    expectNear(t->localEulerAngles(), {0, 0, -45});
    EXPECT_EQ(PlacementExtension::GetChildren(*parent), std::vector<SceneObject*>{t});
}

TEST(PlacementExtension, LookAt2DTurnsTheForwardDirectionToTheTarget) {
    eng::test::TestEngine engine;
    SceneObject* self = engine.createObject("self");
    self->setPosition({10, 10, 0});
    // The target is straight above, so an object whose forward is up needs no turn, while one
    // whose forward is right needs 90 degrees counterclockwise.
    PlacementExtension::LookAt2D(*self, eng::Vec2{10, 50}, eng::Vec2{0, 1});
    EXPECT_NEAR(self->eulerAngles().z, 0, 1e-3f);
    PlacementExtension::LookAt2D(*self, eng::Vec2{10, 50}, eng::Vec2{1, 0});
    EXPECT_NEAR(self->eulerAngles().z, 90, 1e-3f);
    SceneObject* target = engine.createObject("target");
    // Directly to the left of `self`, which is a quarter turn counterclockwise from an upward
    // forward.
    target->setPosition({0, 10, 0});
    PlacementExtension::LookAt2D(*self, *target, eng::Vec2{0, 1});
    EXPECT_NEAR(self->eulerAngles().z, 90, 1e-3f);
}

TEST(SceneObjectExtension, CreateChildAndTreeSetters) {
    eng::test::TestEngine engine;
    SceneObject* root = engine.createObject("MainManager");
    root->setPosition({100, 50, 0});
    root->setLocalScale({2, 2, 1});
    SceneObject* child = SceneObjectExtension::CreateChild(*root, "SceneNavigator");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->name(), "SceneNavigator");
    EXPECT_EQ(child->parent(), root);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_TRUE(child->components().empty());
    // The new child sits at the world origin with world scale 1 despite its parent's offset and
    // scale, so its local placement is not the identity.
    expectNear(child->position(), {0, 0, 0});
    expectNear(child->lossyScale(), {1, 1, 1});

    SceneObject* grandchild = SceneObjectExtension::CreateChild(*child, "Leaf");
    SceneObjectExtension::SetLayerInChildren(root, 10);
    // Starts one level down: the object passed in is tagged along with its descendants, but its
    // parent keeps the default tag.
    SceneObjectExtension::SetTagInChildren(child, "Player");
    EXPECT_EQ(root->layer(), 10);
    EXPECT_EQ(grandchild->layer(), 10);
    EXPECT_EQ(root->tag(), "Untagged");
    EXPECT_EQ(child->tag(), "Player");
    EXPECT_EQ(grandchild->tag(), "Player");
    // A null root has to be accepted and do nothing; reaching the end of the test is the check.
    SceneObjectExtension::SetLayerInChildren(nullptr, 3);
    SceneObjectExtension::SetTagInChildren(nullptr, "x");
}

TEST(StringUtility, RandomLettersRepeatWithTheSeed) {
    eng::test::TestEngine engine;
    engine.random().setSeed(7);
    std::string first = StringUtility::GenerateRandomString(40);
    engine.random().setSeed(7);
    EXPECT_EQ(StringUtility::GenerateRandomString(40), first);
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(first.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    // Equal seeds would also give equal strings if one letter were repeated, so the letters have
    // to vary.
    EXPECT_NE(first, std::string(40, first[0]));
    EXPECT_EQ(StringUtility::GenerateRandomString(0), "");
    // A negative length counts as zero. Converted to an unsigned size it would ask for an enormous
    // string.
    EXPECT_EQ(StringUtility::GenerateRandomString(-3), "");
}

}  // namespace
}  // namespace st
