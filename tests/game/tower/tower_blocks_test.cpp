/*
 * Checks block prefabs against the JSON shape table, then plays small towers to test tapping and
 * the character's physics. Shape codes link the prefab list to the table, and the table's heights
 * size the one-block chunks used for tapping. Chunks written for a test go into a temporary
 * directory placed ahead of the normal content roots, and a new simulator loads them from there. A
 * tower is built in a fixed order, chunk, ground, then character, before frames are run and
 * results read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/atlas.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/sprite.h"
#include "game/sound/se_manager.h"
#include "game/tower/hexa.h"
#include "game/tower/tile_sprite.h"
#include "tests/game/support/tower_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tools/levels/tower_sim.h"

namespace st {
namespace {

using levels::TowerSim;

// Shared by every simulator here; tests that write their own chunk copy this list behind their
// temporary directory, so blocks and atlases still resolve.
const std::vector<std::filesystem::path> kRoots = {ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR};

// The block template of each shape code, as the constant table names them.
const std::vector<std::pair<std::string, std::string>> kBlockPaths = {
    {"i", "Prefab/Tile/Tile_I"},        {"i2", "Prefab/Tile/Tile_I2"},    {"i3", "Prefab/Tile/Tile_I3"},
    {"i4", "Prefab/Tile/Tile_I4"},      {"i5", "Prefab/Tile/Tile_I5"},    {"c", "Prefab/Tile/Tile_C"},
    {"cr", "Prefab/Tile/Tile_CR"},      {"cb", "Prefab/Tile/Tile_CB"},    {"cbr", "Prefab/Tile/Tile_CBR"},
    {"l", "Prefab/Tile/Tile_L"},        {"lr", "Prefab/Tile/Tile_LR"},    {"z", "Prefab/Tile/TileZ"},
    {"zr", "Prefab/Tile/Tile_ZR"},      {"zb", "Prefab/Tile/Tile_ZB"},    {"zbr", "Prefab/Tile/Tile_ZBR"},
    {"o", "Prefab/Tile/Tile_O"},        {"u", "Prefab/Tile/Tile_U"},      {"tri", "Prefab/Tile/Tile_TRI"},
    {"tri_o", "Prefab/Tile/Tile_TRIO"}, {"rou", "Prefab/Tile/Tile_ROU"},  {"rou_h", "Prefab/Tile/Tile_ROUH"},
    {"pol", "Prefab/Tile/Tile_POL"},    {"coin", "Prefab/Tile/Tile_COIN"}};

// Indexes the shapes by code for direct lookup. The coin sits outside the "shapes" array and is
// added under its own key. A missing or malformed file makes parse throw.
nlohmann::json shapeTable() {
    std::ifstream in(std::string(ST_SOURCE_CONTENT_DIR) + "/Blocks/shapes.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    nlohmann::json byCode;
    for (const auto& s : doc["shapes"]) byCode[s["code"].get<std::string>()] = s;
    byCode["coin"] = doc["coin"];
    return byCode;
}

// A chunk template holding one block, centred at the column's middle on the top row.
std::string oneBlockChunk(const std::string& blockPath, float height) {
    // A row is 70 high, so a block 140 high gives 2 floors and a y of -70, which puts its top edge
    // at 0. The cast drops any part row. The tile's "ref" must match the child's "id" for the
    // pattern to find its block.
    return R"({"kind": "prefab", "object": {"name": "One", "components": [{"type": "Pattern", "floors": )" +
           std::to_string(static_cast<int>(height / 70)) +
           R"(, "tiles": [{"ref": "b"}]}], "children": [{"prefab": ")" + blockPath +
           R"(", "id": "b", "name": "B00", "position": [0, )" + std::to_string(-height / 2) + "]}]}}";
}

TEST(TowerBlocks, EachTemplateIsItsShapeFromTheTable) {
    TowerSim sim(kRoots);
    auto& resources = eng::Resources::of(sim.engine());
    auto atlas = resources.load<eng::Atlas>("Atlas/Atlas_001");
    ASSERT_TRUE(atlas);
    nlohmann::json shapes = shapeTable();
    for (const auto& [code, path] : kBlockPaths) {
        SCOPED_TRACE(path);
        auto prefab = resources.load<eng::Prefab>(path);
        ASSERT_TRUE(prefab);
        // The prefab's prototype is read directly, without instantiating it, so these are the
        // authored values before any frame or start-up code can alter them.
        const eng::SceneObject& block = prefab->prototype();
        const auto* tile = block.getComponent<TileSprite>();
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->tileId, code);
        const nlohmann::json& shape = shapes[code];

        const auto* sprite = block.getComponent<eng::Sprite>();
        ASSERT_TRUE(sprite);
        // The coin has no number in its picture name; a shape numbered 7 would need
        // "main_block_1_7_1".
        std::string picture = code == "coin"
                                  ? "main_block_coin"
                                  : "main_block_1_" + std::to_string(shape["number"].get<int>()) + "_1";
        EXPECT_EQ(sprite->spriteName, picture);
        EXPECT_TRUE(atlas->frame(picture)) << "the picture is baked into the mission atlas";
        EXPECT_EQ(sprite->width, shape["size"][0].get<float>());
        EXPECT_EQ(sprite->height, shape["size"][1].get<float>());
        ASSERT_TRUE(block.getComponent<eng::Rigidbody2D>());

        // Part for part and point for point the collider is the table's.
        std::vector<std::vector<eng::Vec2>> parts;
        // A block may spread its outline over several colliders, each with several paths. They are
        // flattened in order to line up with the table's single list of polygons.
        for (const auto* poly : block.getComponents<eng::PolygonCollider2D>())
            for (const auto& p : poly->paths()) parts.push_back(p);
        const nlohmann::json& want = shape["collider"];
        // A shape without polygons has no such key, so an empty array stands in and the expected
        // count is 0. The count is asserted because the loop below indexes both lists together.
        ASSERT_EQ(parts.size(), want.value("polygons", nlohmann::json::array()).size());
        for (std::size_t i = 0; i < parts.size(); i++) {
            ASSERT_EQ(parts[i].size(), want["polygons"][i].size()) << "part " << i;
            for (std::size_t k = 0; k < parts[i].size(); k++) {
                EXPECT_FLOAT_EQ(parts[i][k].x, want["polygons"][i][k][0].get<float>())
                    << "part " << i << " point " << k;
                EXPECT_FLOAT_EQ(parts[i][k].y, want["polygons"][i][k][1].get<float>())
                    << "part " << i << " point " << k;
            }
        }
        auto circles = block.getComponents<eng::CircleCollider2D>();
        // Circles are handled the same way, but only their radius is compared, not their offset.
        ASSERT_EQ(circles.size(), want.value("circles", nlohmann::json::array()).size());
        for (std::size_t i = 0; i < circles.size(); i++)
            EXPECT_FLOAT_EQ(circles[i]->radius(), want["circles"][i]["radius"].get<float>());
    }
}

// A scripted tap lands on the block's tap point; on a U or an L the block's centre is in the notch
// or on an edge, where the pick would find a neighbour or nothing.
TEST(TowerBlocks, ATapOnEveryBlockBreaksThatBlock) {
    nlohmann::json shapes = shapeTable();
    for (const auto& [code, path] : kBlockPaths) {
        SCOPED_TRACE(path);
        // Each block gets its own directory and simulator, so a broken or leftover block cannot
        // affect the next case.
        eng::test::TempDir dir;
        dir.write("Prefab/Pattern/One.json", oneBlockChunk(path, shapes[code]["size"][1].get<float>()));
        std::vector<std::filesystem::path> roots = {dir.path()};
        roots.insert(roots.end(), kRoots.begin(), kRoots.end());
        TowerSim sim(roots);
        std::string error;
        Pattern* chunk = sim.addChunk("Prefab/Pattern/One", error);
        ASSERT_TRUE(chunk) << error;
        sim.addGround();
        sim.addHexa(400);  // out of the way
        sim.frame();
        // Held as a Ref because the block should be destroyed by the tap, and the Ref then reads
        // false.
        eng::Ref<eng::SceneObject> block = &chunk->tiles[0]->object();
        // A true result alone does not prove which block was hit; the emptied Ref after the next
        // frame does.
        ASSERT_TRUE(sim.tap(*block));
        sim.frame();
        EXPECT_FALSE(block) << "the tap missed its block";
    }
}

// The character's tuning, on the real engine: chunks written for the case, the character on top.
class HexaFeel : public ::testing::Test {
protected:
    // Must be called before at() or any use of sim, which is null until then. The character is
    // left out so that each test can choose its starting x. A chunk that fails to load is recorded
    // and returned as null.
    Pattern* tower(const std::string& json) {
        dir.write("Prefab/Pattern/Case.json", json);
        roots = {dir.path()};
        roots.insert(roots.end(), kRoots.begin(), kRoots.end());
        sim = std::make_unique<TowerSim>(roots);
        std::string error;
        Pattern* p = sim->addChunk("Prefab/Pattern/Case", error);
        EXPECT_TRUE(p) << error;
        sim->addGround();
        return p;
    }
    // Needs both tower() and addHexa() to have run, as it reads the character's position.
    eng::Vec2 at() { return sim->character()->position().xy(); }

    // Declared before sim so that it is destroyed after it: the directory outlives the simulator
    // that reads from it.
    eng::test::TempDir dir;
    std::vector<std::filesystem::path> roots;
    std::unique_ptr<TowerSim> sim;
};

using eng::test::kRowOverBar;

TEST_F(HexaFeel, RestsOnAFlatBlockAndDropsIntoTheGapOfABrokenOneWithinASecond) {
    Pattern* chunk = tower(kRowOverBar);
    ASSERT_TRUE(chunk);
    Hexa* hexa = sim->addHexa(0);
    ASSERT_TRUE(hexa);
    sim->frames(120);
    EXPECT_NEAR(at().x, 0, 1) << "untouched, it stays where it landed";
    // The top row's surface is at y = 0, so a resting character has its centre one radius above
    // it.
    EXPECT_NEAR(at().y, 26, 2) << "resting on the top row (radius 26)";
    // Started: the authored mass is half as heavy again.
    EXPECT_NEAR(hexa->rigitbody->mass(), 0.6f, 1e-4);

    // Breaks the block directly instead of tapping, so the result does not depend on picking. One
    // row down the surface is at -70, which puts the resting centre at -44.
    sim->play().breakBlock(*chunk->tiles[1]);
    sim->frames(60);
    EXPECT_NEAR(at().x, 0, 2);
    EXPECT_NEAR(at().y, -70 + 26, 2) << "within a second it sits in the one-cell gap on the bar below";
}

TEST_F(HexaFeel, BumpsAudiblyWhenItLands) {
    tower(kRowOverBar);
    ASSERT_TRUE(sim->addHexa(0));
    // Counts the sources playing the clip at this moment, not the bumps so far, so the checks must
    // fall while the sound can still be heard. Empty sources and sources without a clip are
    // skipped before the name is read.
    auto bumps = [&] {
        int n = 0;
        for (const auto& source : sim->engine().findFirst<SEManager>()->AudioSources())
            if (source && source->isPlaying() && source->clip() && source->clip()->name() == "SE_Bound2") n++;
        return n;
    };
    sim->frames(5);
    EXPECT_EQ(bumps(), 0) << "still falling onto the top";
    sim->frames(25);
    EXPECT_GE(bumps(), 1) << "the block entered its trigger";
}

TEST_F(HexaFeel, RollsOffASlopeAndKeepsUnderItsSpeedLimit) {
    // The triangle fills the upper row and the bar the lower one. The bar is centred at -105, so
    // its surface is at -70 and a character lying on it would have its centre near -44, well under
    // the -10 checked below.
    tower(R"({"kind": "prefab", "object": {"name": "Case", "components": [{"type": "Pattern",
      "floors": 2, "tiles": [{"ref": "a"}, {"ref": "b"}]}], "children": [
      {"prefab": "Prefab/Tile/Tile_TRI", "id": "a", "name": "A", "position": [-32, -35]},
      {"prefab": "Prefab/Tile/Tile_I5", "id": "b", "name": "B", "position": [0, -105]}]}})");
    // Eight units off the apex gives the roll a definite direction; straight above it, the
    // character could balance or fall either way.
    Hexa* hexa = sim->addHexa(-24);  // just right of the apex at x = -32
    ASSERT_TRUE(hexa);
    sim->frames(120);
    EXPECT_GT(at().x, 32) << "it rolled down the slope past the triangle's foot";
    EXPECT_LT(at().y, -10) << "and down onto the bar";

    // Three times the limit is forced on the body, and a single frame must bring it back to 10 or
    // less. The limit is on the length of the velocity, so both components count, and the small
    // margin allows for float rounding.
    hexa->rigitbody->setVelocity({30, 0});
    sim->frame();
    eng::Vec2 v = hexa->rigitbody->velocity();
    EXPECT_LE(std::sqrt(v.x * v.x + v.y * v.y), 10.0f + 1e-3f);
}

}  // namespace
}  // namespace st
