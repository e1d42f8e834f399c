/*
 * Runs the baker as a child process and judges it by its exit code, its messages and the files it
 * leaves. The fixture copies the real recipe tables into a temporary folder; bake then adds a
 * picture table and writes to "out" beside them. Bakes within one test share that folder, and the
 * tests on stale files and on keeping the last bake depend on the second run meeting the first
 * one's output. Atlases are read back through eng::Atlas and SDL_image and checked by their
 * pixels, not against stored pictures.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/assets/atlas.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A content folder with the real recipes and a picture table of the test's own.
class BakerTest : public ::testing::Test {
protected:
    // Runs before each test, and each test has a fixture and folder of its own, so nothing baked
    // carries over. The picture table is left out here because bake writes it.
    void SetUp() override {
        const fs::path source = ST_SOURCE_CONTENT_DIR;
        for (const char* f :
             {"Art/palettes.json", "Art/texts.json", "Art/characters.json", "Blocks/shapes.json"}) {
            std::ifstream in(source / f);
            std::stringstream text;
            text << in.rdbuf();
            dir.write(std::string("content/") + f, text.str());
        }
    }
    // Takes the text of a JSON array and splices it in unescaped, replacing the table of any
    // earlier call. The result is returned unchecked, since some tests want the run to fail.
    eng::test::ProcessResult bake(const std::string& pictures) {
        dir.write("content/Art/pictures.json", R"({"kind": "picture-table", "pictures": )" + pictures + "}");
        return eng::test::runProcess(
            ST_BAKER, {"--content", (dir / "content").string(), "--out", (dir / "out").string(), "--font",
                       ST_TEXT_FONT, "--jobs", "2"});
    }
    eng::test::TempDir dir;
};

// Plants a link to an outside file at the atlas's temporary name and bakes over it. The bake must
// still succeed, with the outside file's text unchanged.
TEST_F(BakerTest, AnAtlasIsNeverWrittenThroughALinkAtItsTemporaryName) {
    eng::test::TempDir outside;
    const auto victim = outside.write("victim.txt", "not yours");
    // The folder has to exist before the bake so that the link can be placed in it.
    fs::create_directories(dir / "out/Atlas");
    fs::create_symlink(victim, dir / "out/Atlas/Atlas_001.png.part");
    auto r = bake(R"([{"name": "ok", "in": ["Atlas/Atlas_001"], "size": [8, 8], "recipe": "solid"}])");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not yours");
    // Had the link merely been renamed into place, the final name would be a link too. Reading a
    // PNG size from it afterwards shows that a real picture was written there.
    EXPECT_FALSE(fs::is_symlink(dir / "out/Atlas/Atlas_001.png"));
    int w = 0, h = 0;
    EXPECT_TRUE(eng::readPngSize(dir / "out/Atlas/Atlas_001.png", w, h));
}

TEST_F(BakerTest, BadRecipesFailNamingThePictureAndKeepTheLastBake) {
    ASSERT_EQ(
        bake(R"([{"name": "ok", "in": ["Atlas/Atlas_001"], "size": [8, 8], "recipe": "solid"}])").exitCode,
        0);
    // The good bake above sets the baseline. Any later rewrite of the atlas, even with equal
    // pixels, would move this time.
    const auto before = fs::last_write_time(dir / "out/Atlas/Atlas_001.png");
    struct Case {
        const char* pictures;
        const char* expected;
    };
    // Each table is broken in one way, and the expected text is a part of the output, not all of
    // it. The block of 60 by 70 is there for its size; the bad variant uses the shape's true 64 by
    // 70, so its size is not at fault.
    const Case cases[] = {
        {R"([{"name": "a", "in": ["Atlas/Atlas_001"], "size": [8, 8], "recipe": "nope"}])",
         "picture 'a': unknown recipe 'nope'"},
        {R"([{"name": "a", "size": [8, 8], "recipe": "solid"}])", "picture 'a': key 'in'"},
        {R"([{"name": "a", "in": ["Select"], "size": [8, 8], "recipe": "solid"},
             {"name": "a", "in": ["Select"], "size": [8, 8], "recipe": "solid"}])",
         "picture 'a': listed twice for Select"},
        {R"([{"name": "b", "in": ["Atlas/Atlas_001"], "size": [60, 70], "recipe": "block",
              "args": {"skin": 1, "shape": "i", "variant": 1}}])",
         "picture 'b': recipe 'block': the picture's size differs from the shape's size"},
        {R"([{"name": "b", "in": ["Atlas/Atlas_001"], "size": [64, 70], "recipe": "block",
              "args": {"skin": 1, "shape": "q", "variant": 1}}])",
         "picture 'b': recipe 'block': unknown shape 'q'"},
        {R"([{"name": "b", "in": ["Atlas/Atlas_001"], "size": [64, 70], "recipe": "block",
              "args": {"skin": 1, "shape": "i", "variant": 5}}])",
         "no palette for skin 1 variant 5"},
        {R"([{"name": "p", "in": ["Atlas/Atlas_004"], "size": [64, 64], "recipe": "character", "args": {"id": 99}}])",
         "picture 'p': recipe 'character': no character 99"},
        {R"([{"name": "i", "in": ["Atlas/Atlas_005"], "size": [64, 64], "recipe": "icon_button",
              "args": {"icon": "kettle"}}])",
         "unknown icon 'kettle'"},
        {R"([{"name": "s", "in": ["Select"], "size": [8, 8], "recipe": "solid", "args": {"color": "mauve"}}])",
         "picture 's': recipe 'solid': unknown colour 'mauve'"},
        {R"([{"name": "t", "in": ["Select"], "size": [80, 40], "recipe": "caption",
              "args": {"phrase": "btn_yes", "lang": "de"}}])",
         "unknown phrase 'btn_yes' in language form 'de'"},
    };
    for (const auto& c : cases) {
        auto result = bake(c.pictures);
        EXPECT_NE(result.exitCode, 0) << c.pictures;
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
    }
    // Checked once after all the cases, so a rewrite by any one of them fails the test.
    EXPECT_EQ(fs::last_write_time(dir / "out/Atlas/Atlas_001.png"), before);
}

// A large picture that is mostly transparent (the night's star field) lists the parts that hold
// every visible pixel of it, far smaller than the whole together; a full picture, or a small one,
// lists none and is drawn whole.
TEST_F(BakerTest, ALargeSparsePictureListsThePartsThatHoldItsVisiblePixels) {
    // Three pictures separate the two conditions: "stars" is large and sparse, "full" is large but
    // solid, and "few" is sparse but small. Only the first may list parts.
    auto result = bake(R"([
        {"name": "stars", "in": ["Atlas/Atlas_001"], "size": [640, 1136], "recipe": "stars", "args": {"frame": 2}},
        {"name": "full", "in": ["Atlas/Atlas_001"], "size": [300, 300], "recipe": "solid"},
        {"name": "few", "in": ["Atlas/Atlas_001"], "size": [200, 200], "recipe": "stars", "args": {"frame": 1}}])");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const fs::path table = dir / "out/Atlas/Atlas_001.json";
    std::ifstream in(table);
    std::string error;
    auto atlas = eng::Atlas::fromJson(nlohmann::json::parse(in), table, "Atlas_001", error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_TRUE(atlas->frame("full")->parts.empty());
    EXPECT_TRUE(atlas->frame("few")->parts.empty()) << "too small to be worth it";
    const eng::AtlasFrame& f = *atlas->frame("stars");
    ASSERT_FALSE(f.parts.empty());
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> raw(IMG_Load(atlas->imageFile().c_str()),
                                                             SDL_FreeSurface);
    ASSERT_TRUE(raw) << IMG_GetError();
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> px(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    // Takes a position within the frame and adds the frame's place on the page. Parts are measured
    // from the frame's corner as well, so the same x and y serve both.
    auto alpha = [&](int x, int y) {
        return static_cast<const unsigned char*>(px->pixels)[(f.y + y) * px->pitch + (f.x + x) * 4 + 3];
    };
    long area = 0, visible = 0, outside = 0;
    // Summing the parts gives the area they cover only because the next loop shows that none
    // overlap.
    for (const eng::AtlasPart& p : f.parts) area += static_cast<long>(p.width) * p.height;
    for (const eng::AtlasPart& a : f.parts)
        for (const eng::AtlasPart& b : f.parts)
            if (&a != &b) {
                // The comparisons are strict, so parts may share a border: one covering x from 0
                // to 16 and another starting at 16 do not overlap.
                ASSERT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                             b.y < a.y + a.height)
                    << "parts overlap: a pixel in both would be blended twice";
            }
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (!alpha(x, y)) continue;
            visible++;
            bool in = std::any_of(f.parts.begin(), f.parts.end(), [&](const eng::AtlasPart& p) {
                return x >= p.x && y >= p.y && x < p.x + p.width && y < p.y + p.height;
            });
            outside += !in;
        }
    // Without enough visible pixels the next check would prove nothing, as an empty picture has
    // none outside its parts.
    EXPECT_GT(visible, 1000);
    EXPECT_EQ(outside, 0) << "every visible pixel lies in a part";
    // The whole is 640 * 1136 = 727040 pixels, so the parts together may cover at most 72703.
    EXPECT_LT(area * 10, static_cast<long>(f.width) * f.height)
        << "the parts are a tenth of the whole at most";
}

TEST_F(BakerTest, WritesAtlasesWithExtrudedBordersAndDropsStaleStandaloneFiles) {
    // Plain colours make the borders easy to tell: a border pixel must equal its own picture's
    // colour, and red and blue cannot be mistaken for each other. The card goes to a folder, which
    // gives the second bake a file to drop.
    auto result = bake(R"([
        {"name": "red", "in": ["Atlas/Atlas_001"], "size": [20, 12], "recipe": "solid", "args": {"color": "#FF0000"}},
        {"name": "blue", "in": ["Atlas/Atlas_001"], "size": [9, 30], "recipe": "solid", "args": {"color": "#0000FF"}},
        {"name": "card", "in": ["Select"], "size": [16, 16], "recipe": "solid"}])");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(fs::exists(dir / "out/Select/card.png"));

    const fs::path table = dir / "out/Atlas/Atlas_001.json";
    std::ifstream in(table);
    std::string error;
    auto atlas = eng::Atlas::fromJson(nlohmann::json::parse(in), table, "Atlas_001", error);
    ASSERT_TRUE(atlas) << error;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> raw(IMG_Load(atlas->imageFile().c_str()),
                                                             SDL_FreeSurface);
    ASSERT_TRUE(raw) << IMG_GetError();
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> px(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    // Packs a pixel as 0xRRGGBB and leaves alpha out, so it compares directly with the colours in
    // the table: bytes 255, 0, 0 give 0xFF0000.
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const unsigned char*>(px->pixels) + y * px->pitch + x * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    struct Expected {
        const char* name;
        int rgb, width, height;
    };
    for (const auto& [name, rgb, width, height] :
         {Expected{"red", 0xFF0000, 20, 12}, Expected{"blue", 0x0000FF, 9, 30}}) {
        const eng::AtlasFrame* f = atlas->frame(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->width, width);
        EXPECT_EQ(f->height, height);
        // Two pixels of the picture's own colour on every side, corners included.
        for (int d = 1; d <= 2; ++d) {
            // Samples the top left corner diagonally, then the middle of the right and bottom
            // sides. The red picture's last column is f->x + 19, so its border is read at f->x +
            // 20 and f->x + 21.
            EXPECT_EQ(pixel(f->x - d, f->y - d), rgb) << name;
            EXPECT_EQ(pixel(f->x + f->width - 1 + d, f->y + f->height / 2), rgb) << name;
            EXPECT_EQ(pixel(f->x + f->width / 2, f->y + f->height - 1 + d), rgb) << name;
        }
    }

    // The new table no longer lists the card, so this bake into the same folder must remove the
    // file that the first one left.
    result = bake(R"([{"name": "red", "in": ["Atlas/Atlas_001"], "size": [20, 12], "recipe": "solid"}])");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(fs::exists(dir / "out/Select/card.png"));
}

// The application icon is drawn from the real art at every size desktops look for: a tile with
// transparent rounded corners and an opaque middle, and a scalable copy drawn as shapes, not a bitmap.
TEST_F(BakerTest, DrawsTheApplicationIconAtEverySizeAndAsVectors) {
    // Calls the baker directly on the real content, since bake would pass the test's own tables
    // and an output folder.
    auto r = eng::test::runProcess(ST_BAKER, {"--content", ST_SOURCE_CONTENT_DIR, "--font", ST_TEXT_FONT,
                                              "--icons", (dir / "icons").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (int size : {48, 64, 128, 256, 512}) {
        const fs::path file = dir / "icons" / (std::to_string(size) + ".png");
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> raw(IMG_Load(file.c_str()), SDL_FreeSurface);
        ASSERT_TRUE(raw) << file << ": " << IMG_GetError();
        EXPECT_EQ(raw->w, size);
        EXPECT_EQ(raw->h, size);
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> px(
            SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        auto alpha = [&](int x, int y) {
            return static_cast<const unsigned char*>(px->pixels)[y * px->pitch + x * 4 + 3];
        };
        // Two opposite corners must be fully clear. The points below are the centre and one an
        // eighth of the way down, at (24, 6) for size 48, so the tile has to be solid close to its
        // top edge too.
        EXPECT_EQ(alpha(0, 0), 0) << size;
        EXPECT_EQ(alpha(size - 1, size - 1), 0) << size;
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << size;
        EXPECT_EQ(alpha(size / 2, size / 8), 255) << size;
    }
    std::ifstream in(dir / "icons/scalable.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), {});
    // An unreadable file gives an empty string, which has no bitmap in it either; asking for a
    // path first keeps that from passing.
    EXPECT_NE(svg.find("<path"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos);

    // One kind of output a run: the icon with the content's bake is refused as a usage error.
    r = eng::test::runProcess(ST_BAKER,
                              {"--content", ST_SOURCE_CONTENT_DIR, "--font", ST_TEXT_FONT, "--icons",
                               (dir / "icons").string(), "--out", (dir / "out").string()});
    // The exact code matters here: 2 marks the refusal of the arguments. No earlier run in this
    // test was given "out", so its absence shows that the refused run wrote nothing there.
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
