/*
 * Checks the components that arrange an object's children on a circle or in a grid, and the name
 * comparison that decides who comes first. The fixture gives a holder children at a position no
 * layout here expects, and a test then sets the deployer up and calls Deploy or OnValidate. Circle
 * results are mostly compared in world space and grid results in local space. Other tests cover
 * the repair and naming of bad settings and the registration of both types for content.
 */
#include "game/layout/deployer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/layout/language.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

using Dim = GridDeployer::Dimension;
using Pivot = GridDeployer::PivotType;

// `world` picks the space to compare in: the circle tests pass true, the grid tests false. The
// trace adds the object's name, since a failure here would otherwise not tell which child is
// misplaced.
void expectAt(const eng::SceneObject& o, eng::Vec3 want, bool world) {
    eng::Vec3 p = world ? o.position() : o.localPosition();
    SCOPED_TRACE(o.name());
    EXPECT_NEAR(p.x, want.x, 1e-4f);
    EXPECT_NEAR(p.y, want.y, 1e-4f);
    EXPECT_NEAR(p.z, want.z, 1e-4f);
}

// `kids` keeps the order of the names given, not the display order the deployers use, so a test
// with shuffled names has to index accordingly. The engine owns the objects and the pointers are
// borrowed from it.
struct Fixture {
    eng::test::TestEngine engine;
    eng::SceneObject* holder = nullptr;
    std::vector<eng::SceneObject*> kids;

    explicit Fixture(const std::vector<std::string>& names) {
        holder = engine.createObject("Holder");
        for (const auto& n : names) {
            auto* k = engine.createObject(n, holder);
            k->setLocalPosition({7, 7, 7});  // anything the deployer must overwrite
            kids.push_back(k);
        }
    }
};

TEST(CircleDeployer, PlacesChildrenClockwiseInNameOrderAroundTheWorldCentre) {
    Fixture f({"b", "a", "d", "c"});
    // The holder is moved and sits under a scaled parent: the circle is about its world position.
    auto* outer = f.engine.createObject("Outer");
    // World centre of the holder: x = 50 + 2 * 10 = 70, y = -30 + 2 * 5 = -20, z = 3.
    outer->setLocalPosition({50, -30, 0});
    outer->setLocalScale({2, 2, 1});
    f.holder->setParent(outer, false);
    f.holder->setLocalPosition({10, 5, 3});
    auto* circle = f.holder->addComponent<CircleDeployer>();
    // Measured in world units: the expected points lie 100 from the centre, not 200, although the
    // parent doubles everything below it.
    circle->_radius = 100;
    circle->Deploy();
    const eng::Vec3 c = f.holder->position();
    EXPECT_NEAR(c.x, 70, 1e-4f);
    expectAt(*f.kids[1], {c.x, c.y + 100, c.z}, true);  // a
    expectAt(*f.kids[0], {c.x + 100, c.y, c.z}, true);  // b
    expectAt(*f.kids[3], {c.x, c.y - 100, c.z}, true);  // c
    expectAt(*f.kids[2], {c.x - 100, c.y, c.z}, true);  // d
    // The quarter points carry no rounding noise into the stored positions.
    EXPECT_EQ(f.kids[1]->localPosition().x, 0.0f);
}

TEST(CircleDeployer, ThreeChildrenAreAThirdOfATurnApart) {
    Fixture f({"Item10", "item2", "Item1"});
    auto* circle = f.holder->addComponent<CircleDeployer>();
    circle->_radius = 10;
    // Called in place of Deploy to show that validation also lays the children out. At -30 degrees
    // and radius 10 the point is (10 * 0.8660254, 10 * -0.5).
    circle->OnValidate();
    // Natural order: Item1, item2, Item10 at 90°, -30°, -150°.
    expectAt(*f.kids[2], {0, 10, 0}, true);
    expectAt(*f.kids[1], {8.660254f, -5, 0}, true);
    expectAt(*f.kids[0], {-8.660254f, -5, 0}, true);
}

TEST(CompareNamesForDisplay, IgnoresCaseAndReadsNumbersByValue) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Digit runs compare as numbers, so Cell2 precedes Cell10. Names that are equal apart from
    // leading zeros or case still get a fixed order, Cell01 before Cell1 and Cell1 before cell1,
    // and 0 is left for identical names.
    const Case cases[] = {
        {"a", "B", -1},         {"Cell2", "Cell10", -1}, {"cell10", "Cell9", 1}, {"Cell01", "Cell1", -1},
        {"Cell1", "cell1", -1}, {"x", "x", 0},           {"ab", "a", 1},         {"a1b", "a1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compareNamesForDisplay(c.a, c.b), c.order);
        // Swapping the arguments must flip the sign. Sorting relies on that, and a tie-break that
        // looked at one side alone would break it.
        EXPECT_EQ(compareNamesForDisplay(c.b, c.a), -c.order);
    }
}

TEST(GridDeployer, DeploysRowsAsTheSettingsSay) {
    // The `previous` settings apply from one child to the next within a row, the `next` settings
    // from one row to the next, and `limit` is the length of a row.
    struct Case {
        const char* what;
        int count;
        int limit;
        float previousSpace, nextSpace;
        Dim previous, next;
        Pivot previousPivot, nextPivot;
        std::vector<eng::Vec3> want;
    };
    // With centred pivots, an index is offset by half of (size - 1). Five children in twos make
    // three rows at -20, 0 and 20 and columns at -5 and 5. The fifth child stays in the first
    // column, because a short last row is not centred by itself. A limit of 5 for two children
    // centres on the two present, giving -5 and 5. A negative space reverses the direction: two
    // rows at -6 lie at 3 and then -3.
    const Case cases[] = {
        {"five in rows of two, centred",
         5,
         2,
         10,
         20,
         Dim::x,
         Dim::y,
         Pivot::Center,
         Pivot::Center,
         {{-5, -20, 0}, {5, -20, 0}, {-5, 0, 0}, {5, 0, 0}, {-5, 20, 0}}},
        {"one row when the limit is 0",
         3,
         0,
         10,
         99,
         Dim::x,
         Dim::y,
         Pivot::Center,
         Pivot::Center,
         {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}}},
        {"first pivots start at the origin",
         5,
         2,
         10,
         20,
         Dim::x,
         Dim::y,
         Pivot::First,
         Pivot::First,
         {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {10, 20, 0}, {0, 40, 0}}},
        {"mixed pivots",
         4,
         2,
         10,
         20,
         Dim::x,
         Dim::y,
         Pivot::First,
         Pivot::Center,
         {{0, -10, 0}, {10, -10, 0}, {0, 10, 0}, {10, 10, 0}}},
        {"rows going down along y, columns along z",
         3,
         2,
         4,
         -6,
         Dim::z,
         Dim::y,
         Pivot::Center,
         Pivot::Center,
         {{0, 3, -2}, {0, 3, 2}, {0, -3, -2}}},
        {"a limit above the count is one row",
         2,
         5,
         10,
         20,
         Dim::x,
         Dim::y,
         Pivot::Center,
         Pivot::Center,
         {{-5, 0, 0}, {5, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        // Numbered from 1 so that the display order matches the index, which lets kids[i] be
        // compared with want[i].
        for (int i = 0; i < c.count; ++i) names.push_back("Cell" + std::to_string(i + 1));
        Fixture f(names);
        f.holder->setLocalPosition({300, 300, 0});  // the grid is local: the holder's place is irrelevant
        auto* grid = f.holder->addComponent<GridDeployer>();
        grid->_previousDimension = c.previous;
        grid->_nextDimension = c.next;
        grid->PreviousPivot(c.previousPivot);
        grid->NextPivot(c.nextPivot);
        grid->Limit(c.limit);
        grid->Space({c.previousSpace, c.nextSpace});
        grid->Deploy();
        for (int i = 0; i < c.count; ++i)
            expectAt(*f.kids[static_cast<std::size_t>(i)], c.want[static_cast<std::size_t>(i)], false);
    }
}

TEST(GridDeployer, ValidationSeparatesTheAxesAndClampsTheLimit) {
    struct Case {
        Dim previous, next;
        int limit;
        Dim wantNext;
        int wantLimit;
        eng::Vec3 wantFirst;
    };
    // Equal axes are separated by changing the second one: it becomes x, or y when the first is
    // already x. Three children with a limit of 2 make two rows, so the first child lies at -5
    // along the first axis (space 10) and -10 along the second (space 20). The negative limit
    // becomes 0, a single row of three starting at -10.
    const Case cases[] = {
        {Dim::y, Dim::y, 2, Dim::x, 2, {-10, -5, 0}},
        {Dim::x, Dim::x, 2, Dim::y, 2, {-5, -10, 0}},
        {Dim::z, Dim::z, 2, Dim::x, 2, {-10, 0, -5}},
        {Dim::x, Dim::z, -3, Dim::z, 0, {-10, 0, 0}},
    };
    for (const Case& c : cases) {
        // Packs both axes into one number for the trace, the first as the tens digit and the
        // second as the units.
        SCOPED_TRACE(int(c.previous) * 10 + int(c.next));
        Fixture f({"a", "b", "c"});
        auto* grid = f.holder->addComponent<GridDeployer>();
        grid->_previousDimension = c.previous;
        grid->_nextDimension = c.next;
        // Written straight to the field, as the axes are, so the bad value is in place for
        // OnValidate to deal with.
        grid->_limit = c.limit;
        grid->Space({10, 20});
        grid->OnValidate();
        EXPECT_EQ(grid->_nextDimension, c.wantNext);
        EXPECT_EQ(grid->_limit, c.wantLimit);
        EXPECT_EQ(grid->Space().y, 20);
        // It deployed with the fixed settings.
        expectAt(*f.kids[0], c.wantFirst, false);
    }
}

TEST(GridDeployer, BadSettingsAreNamed) {
    eng::test::TestEngine engine;
    auto* grid = engine.createObject("G")->addComponent<GridDeployer>();
    // An empty string means no error, so a freshly added deployer has to start with valid
    // settings.
    EXPECT_EQ(deployerSettingsError(*grid), "");
    grid->_nextDimension = Dim::x;
    EXPECT_NE(deployerSettingsError(*grid).find("must differ"), std::string::npos);
    // Casting a number to the enum gives a value that is not one of its axes, and the message has
    // to name the field that holds it.
    grid->_nextDimension = static_cast<Dim>(5);
    EXPECT_NE(deployerSettingsError(*grid).find("_nextDimension"), std::string::npos);
    // Restores a valid axis first, so that the limit is the one setting left to complain about.
    grid->_nextDimension = Dim::y;
    grid->_limit = -1;
    EXPECT_NE(deployerSettingsError(*grid).find("_limit"), std::string::npos);
}

TEST(Deployers, AreContentTypesThatStayStillWhileTheGameRuns) {
    eng::test::TestEngine engine;
    auto& registry = eng::ComponentRegistry::of(engine);
    // The lookups below depend on this call having put the layout types in the engine's registry.
    registerLayoutTypes(registry);
    const eng::TypeInfo* grid = registry.find("GridDeployer");
    ASSERT_NE(grid, nullptr);
    // These are the names by which content sets the fields, so renaming a member without keeping
    // its registered name would fail here.
    for (const char* field : {"_previousDimension", "_nextDimension", "_previousPivot", "_nextPivot",
                              "_previousSpace", "_nextSpace", "_limit"})
        EXPECT_NE(grid->field(field), nullptr) << field;
    ASSERT_NE(registry.find("CircleDeployer"), nullptr);
    EXPECT_NE(registry.find("CircleDeployer")->field("_radius"), nullptr);

    Fixture f({"a", "b"});
    auto* g = f.holder->addComponent<GridDeployer>();
    g->Space({10, 10});
    f.holder->addComponent<CircleDeployer>()->_radius = 50;
    for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60);
    expectAt(*f.kids[0], {7, 7, 7}, false);
    expectAt(*f.kids[1], {7, 7, 7}, false);
}

}  // namespace
}  // namespace st
