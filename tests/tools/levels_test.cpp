/*
 * Checks the shipped tower templates and their kept solution scripts, and then the checkers
 * themselves. `checkAll` gathers the findings for one template, and `joined` turns them into text
 * that is empty when nothing is wrong, so a failed comparison prints the findings. Real content
 * goes through the `kRoots` folders, while faulty fixtures sit in a temporary folder placed ahead
 * of them. The solver and report tests work from the same mission numbering, where `kFirstMission`
 * is stage 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tools/levels/level_report.h"
#include "tools/levels/solver.h"
#include "tools/levels/template_checks.h"
#include "tools/levels/tower_sim.h"

namespace st::levels {
namespace {

// Content is looked up through this list of folders, with the build output ahead of the source
// tree.
const std::vector<std::filesystem::path> kRoots = {ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the per-template checks and returns their findings in one list. A template that can't be
// read ends the run early with what `readTemplate` reported, since the later checks need a filled
// `info`. Otherwise all three checks run before the loop starts, so a static fault doesn't hide a
// tower that falls.
Findings checkAll(const std::vector<std::filesystem::path>& roots, int index) {
    Findings found;
    std::string error;
    auto shapes = shapeCodes(roots, error);
    EXPECT_EQ(error, "");
    TemplateInfo info;
    if (!readTemplate(roots, templatePath(index), info, found)) return found;
    for (const Findings& part :
         {checkStatic(info, shapes), checkStands(roots, info.path), checkStacked(roots, index)})
        found.insert(found.end(), part.begin(), part.end());
    return found;
}

// Ends every finding with a newline, the last one too, which is why an expected full text such as
// the one for the missing template ends in "\n".
std::string joined(const Findings& f) {
    std::string s;
    for (const auto& line : f) s += line + "\n";
    return s;
}

TEST(LevelChecker, EveryTemplateFitsStandsAndStacks) {
    EXPECT_EQ(joined(checkCatalog(kRoots)), "");
    for (int i = 0; i < kTemplateCount; i++) {
        SCOPED_TRACE(templatePath(i));
        EXPECT_EQ(joined(checkAll(kRoots, i)), "");
    }
    EXPECT_EQ(joined(checkTutorialOrder(kRoots)), "") << "the guide's three blocks, in order, are safe";
}

// Replays each stored script under every variant listed for its template, since a solution has to
// hold when the start is delayed or objects are made in another order. A mission must end as
// Cleared, any other template as Passed.
TEST(LevelChecker, EveryKeptSolutionReplaysToItsEnd) {
    for (int i = 0; i < kTemplateCount; i++) {
        SCOPED_TRACE(solutionFile(i));
        std::filesystem::path file = std::filesystem::path(ST_SOURCE_CONTENT_DIR) / solutionFile(i);
        // Ends the whole test at the first absent file; reading it anyway would give an empty
        // script and a misleading replay result.
        ASSERT_TRUE(std::filesystem::exists(file));
        RunStatus want = isMission(i) ? RunStatus::Cleared : RunStatus::Passed;
        for (const RunVariant& v : solutionVariants(i)) {
            SCOPED_TRACE("start " + std::to_string(v.extraStartFrames) + " frames later" +
                         (v.sceneObjectsFirst ? ", character and plate first" : "") +
                         (v.throughGame ? ", through the whole game" : ""));
            std::string error;
            // Compares names instead of enum values so that a failure prints readable words; the
            // std::string on one side makes it a comparison of text.
            EXPECT_EQ(statusName(replayScript(kRoots, i, readFile(file), v, &error)),
                      std::string(statusName(want)))
                << error;
        }
    }
}

// One small fixture per fault; each is rejected with a message naming the template and the block.
TEST(LevelChecker, RejectsBadTemplatesNamingTheTemplateAndTheBlock) {
    // Builds a Pattern_3 prefab around the given child objects. The Pattern component needs a
    // reference to each block, so the ids are collected from the children's own text instead of
    // being written twice.
    auto chunk = [](int floors, const std::string& children) {
        std::string tiles;
        // The searched text `"id": "` is 7 characters long, so the id starts at `at + 7` and runs
        // to the next quote. Children with ids a and b give `{"ref": "a"}, {"ref": "b"}`. The
        // match is literal: an id written with other spacing would get no reference.
        for (std::size_t at = children.find("\"id\": \""); at != std::string::npos;
             at = children.find("\"id\": \"", at + 1)) {
            std::size_t end = children.find('"', at + 7);
            tiles += std::string(tiles.empty() ? "" : ", ") + "{\"ref\": \"" +
                     children.substr(at + 7, end - at - 7) + "\"}";
        }
        return R"({"kind": "prefab", "object": {"name": "Pattern_3", "components": [{"type": "Pattern", "floors": )" +
               std::to_string(floors) + ", \"tiles\": [" + tiles + "]}], \"children\": [" + children + "]}}";
    };
    // The numbers follow from a Tile_I being 64 wide and 70 high around its position. At x 150 it
    // covers 118 to 182; at y -30 its edges are 5 and -65, while y -35 gives 0 and -70, which lie
    // on rows. In the falling case the Post covers x 96 to 160 below a Plank centred on x 0, so
    // the Plank's middle has no support and it tips.
    struct Case {
        const char* what;
        std::string json;
        const char* expected;
    } cases[] = {
        {"a block outside the column",
         chunk(1, R"({"prefab": "Prefab/Tile/Tile_I", "id": "a", "name": "Edge", "position": [150, -35]})"),
         "Prefab/Pattern/Pattern_3: block 'Edge' (i): x from 118 to 182 is outside the column"},
        {"two overlapping blocks",
         chunk(1, R"({"prefab": "Prefab/Tile/Tile_I", "id": "a", "name": "Left", "position": [0, -35]},
                     {"prefab": "Prefab/Tile/Tile_I2", "id": "b", "name": "Right", "position": [40, -35]})"),
         "Prefab/Pattern/Pattern_3: block 'Left' (i) overlaps block 'Right' (i2)"},
        {"a block off the rows",
         chunk(1, R"({"prefab": "Prefab/Tile/Tile_I", "id": "a", "name": "Low", "position": [0, -30]})"),
         "Prefab/Pattern/Pattern_3: block 'Low' (i): its edges at y 5 and -65 are not on the 70-unit rows"},
        {"a tileId with no shape",
         chunk(1, R"({"prefab": "Prefab/Tile/Hex", "id": "a", "name": "Odd", "position": [0, -35]})"),
         "Prefab/Pattern/Pattern_3: block 'Odd' (hex): tileId 'hex' has no shape in Blocks/shapes.json"},
        {"a block from a template that does not exist",
         chunk(1, R"({"prefab": "Prefab/Tile/Nope", "id": "a", "name": "Lost", "position": [0, -35]})"),
         "Prefab/Pattern/Pattern_3.json: object 'Pattern_3': resource 'Prefab/Tile/Nope' not found"},
        {"a template that is not JSON", R"({"kind": "prefab", "object": {"name": )",
         "Prefab/Pattern/Pattern_3.json: malformed JSON"},
        {"a tower that falls by itself",
         chunk(2, R"({"prefab": "Prefab/Tile/Tile_I5", "id": "a", "name": "Plank", "position": [0, -35]},
                     {"prefab": "Prefab/Tile/Tile_I", "id": "b", "name": "Post", "position": [128, -105]})"),
         "Prefab/Pattern/Pattern_3: alone on the ground plate: block 'Plank' (i5) moved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::test::TempDir dir;
        dir.write("Prefab/Pattern/Pattern_3.json", c.json);
        // Written for every case, though just the 'hex' one refers to it. The prefab is complete,
        // with sprite, body and collider, so its unknown tileId is what gets reported.
        dir.write("Prefab/Tile/Hex.json", R"({"kind": "prefab", "object": {"name": "Hex", "components": [
            {"type": "TileSprite", "tileId": "hex"}, {"type": "Rigidbody2D"},
            {"type": "PolygonCollider2D", "paths": [[[-32, -35], [32, -35], [32, 35], [-32, 35]]]}]}})");
        std::vector<std::filesystem::path> roots = {dir.path()};
        // The fixture's folder has to come first, so that its Pattern_3 is found in place of the
        // real one; the real roots behind it still supply the Tile prefabs and the shapes.
        roots.insert(roots.end(), kRoots.begin(), kRoots.end());
        Findings found = checkAll(roots, 3);
        ASSERT_FALSE(found.empty()) << "accepted";
        EXPECT_NE(joined(found).find(c.expected), std::string::npos) << joined(found);
    }
}

TEST(LevelChecker, ReportsAMissingTemplateIndex) {
    eng::test::TempDir dir;
    // An empty object is enough here, because the catalogue check reports no complaint about the
    // other indexes. The real roots are left out of the call below, as they would supply a
    // Pattern_12.
    for (int i = 0; i < kTemplateCount; i++)
        if (i != 12) dir.write(templatePath(i) + ".json", "{}");
    EXPECT_EQ(joined(checkCatalog({dir.path()})),
              "Prefab/Pattern/Pattern_12: missing (the tower needs chunk templates 0 to 55)\n");
}

// The solver finds stage 1 and its script replays; the replay judges by the play's own end check,
// so a script that stops short or taps what is not there does not clear.
TEST(LevelSolver, FindsAScriptThatClearsAndRejectsOnesThatDoNot) {
    SolveResult r = solve(kRoots, kFirstMission, 50);
    ASSERT_TRUE(r.found);
    std::string good = r.solution.script(kFirstMission);
    EXPECT_EQ(replayScript(kRoots, kFirstMission, good), RunStatus::Cleared);
    EXPECT_EQ(replayScript(kRoots, kFirstMission, good, {7, true}), RunStatus::Cleared)
        << "also when the play starts later, its character made first";

    // Without its last tap the script ends while the play is still going, so the result is
    // Running, which is neither a clear nor a failure.
    Solution shortOne = r.solution;
    shortOne.taps.pop_back();
    EXPECT_EQ(replayScript(kRoots, kFirstMission, shortOne.script(kFirstMission)), RunStatus::Running);

    std::string error;
    EXPECT_EQ(
        replayScript(kRoots, kFirstMission, "wait 40\ntap-object Game/Pattern_34/Nothing\n", {}, &error),
        RunStatus::Failed);
    EXPECT_NE(error.find("no object 'Game/Pattern_34/Nothing'"), std::string::npos) << error;
}

TEST(LevelReport, NamesTheStagesWhereDifficultyDips) {
    std::vector<TemplateStats> stats;
    const double shares[] = {0, 0.2, 0.1, 0.4, 0.4, 0.3};
    for (int i = 0; i < 6; i++) {
        TemplateStats t;
        t.index = kFirstMission + i;
        t.failShare = shares[i];
        stats.push_back(t);
    }
    // A dip is a share lower than that of the stage before. 0.2 to 0.1 makes stage 3 a dip and 0.4
    // to 0.3 makes stage 6 one; the equal 0.4 at stage 5 doesn't count. Stages count from 1, so
    // index `kFirstMission + 2` is stage 3.
    EXPECT_EQ(difficultyDips(stats), (std::vector<int>{3, 6}));
    EXPECT_NE(levelsReport(stats, 10).find("it dips at stages 3, 6"), std::string::npos);
}

}  // namespace
}  // namespace st::levels
