/*
 * Checks the authored art tables against each other and against the pictures baked from them. The
 * tests of shapes, palettes and phrases read only JSON under kSource, while the BakedArt tests
 * open atlases and PNG files under kBaked and so need a finished bake. Parsed tables and loaded
 * atlases sit in function-local statics that the tests share. Shape outlines are turned into
 * polygons or circles, in units measured from the shape's centre with y upward, and the same
 * geometry helpers then judge both the colliders and the baked pixels.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/atlas.h"
#include "tests/tools/art_tables.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSource = ST_SOURCE_CONTENT_DIR;
const fs::path kBaked = ST_BUILD_CONTENT_DIR;

using art_tables::pictureTable;
using art_tables::readJson;

// The table is const, so indexing a key that is absent is undefined instead of inserting it.
// Optional keys have to be asked for with contains or value, as the code below does.
const json& shapeTable() {
    static const json table = readJson(kSource / "Blocks/shapes.json");
    return table;
}

// Takes a path without its extension: "Atlas/Atlas_001" reads Atlas_001.json in the baked Atlas
// folder. The cache keeps each atlas alive for the whole run, so frame pointers outlast the test
// that took them. The result is null after a failed load, so callers assert on it first.
std::shared_ptr<eng::Atlas> loadAtlas(const std::string& resourcePath) {
    static std::map<std::string, std::shared_ptr<eng::Atlas>> cache;
    // A first request inserts a null pointer here. A failed load leaves it null, so the next test
    // that asks tries again and reports the error itself.
    auto& atlas = cache[resourcePath];
    if (!atlas) {
        fs::path file = kBaked / (resourcePath + ".json");
        std::string error;
        atlas = eng::Atlas::fromJson(readJson(file), file, fs::path(resourcePath).filename().string(), error);
        EXPECT_TRUE(atlas) << error;
    }
    return atlas;
}

// Where each picture name is listed: name -> the atlases or folders the table puts it in.
std::map<std::string, std::set<std::string>> listedPictures() {
    std::map<std::string, std::set<std::string>> out;
    // Entries that share a name have their places merged. An entry with an empty "in" adds
    // nothing, so a lookup of its name finds it missing.
    for (const auto& p : pictureTable()["pictures"])
        for (const auto& where : p["in"]) out[p["name"]].insert(where.get<std::string>());
    return out;
}

struct Pt {
    double x, y;
};

// A shape's outline as a polygon in units (arcs sampled finely), or a circle.
struct Outline {
    // Corners in order, with the edge from the last back to the first implied. It stays empty when
    // isCircle is set, so isCircle must be tested before the polygon is used.
    std::vector<Pt> polygon;
    bool isCircle = false;
    Pt centre{0, 0};
    double radius = 0;
};

// An outline takes one of three forms: a circle, a polygon of plain corners, or a path that mixes
// corners with arcs. The last two share one loop, since a polygon is a path without arcs.
Outline outlineOf(const json& shape) {
    Outline o;
    const json& out = shape["outline"];
    if (out.contains("circle")) {
        o.isCircle = true;
        o.centre = {out["circle"]["center"][0], out["circle"]["center"][1]};
        o.radius = out["circle"]["radius"];
        return o;
    }
    const json& items = out.contains("polygon") ? out["polygon"] : out["path"];
    for (const auto& item : items) {
        if (item.is_array()) {
            o.polygon.push_back({item[0], item[1]});
            continue;
        }
        const json& a = item["arc"];
        double cx = a["center"][0], cy = a["center"][1], r = a["radius"], from = a["from"], to = a["to"];
        // Both ends are included, 361 points in all, so the arc meets its neighbours exactly at
        // "from" and "to". From 0 to 90 degrees, step 120 lands on 30. A "from" above "to" runs
        // clockwise.
        for (int i = 0; i <= 360; ++i) {
            double t = (from + (to - from) * i / 360.0) * M_PI / 180;
            o.polygon.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
        }
    }
    return o;
}

// Casts a ray from the point towards larger x and flips the answer at each edge it crosses, so an
// odd count means inside. Either winding works, and an empty polygon gives false because the loop
// never runs. In a square from 0 to 2, the point (1, 1) has only the edge at x = 2 to its right:
// one flip, inside.
bool insidePolygon(const std::vector<Pt>& poly, Pt p) {
    bool in = false;
    // An edge counts only when exactly one of its ends lies above the point. That skips horizontal
    // edges, which would divide by zero, and counts a corner shared by two edges correctly.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

double distanceToEdges(const std::vector<Pt>& poly, Pt p) {
    double best = 1e9;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Pt a = poly[j], b = poly[i];
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // Projects the point on the edge's line and clamps to the segment. For an edge from (0, 0)
        // to (4, 0) and the point (6, 3), t is 24 / 16 = 1.5, clamped to 1, so the distance runs
        // to the end (4, 0). Two equal neighbouring points have no length, and t = 0 then measures
        // to that point.
        double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

bool insideOutline(const Outline& o, Pt p) {
    return o.isCircle ? std::hypot(p.x - o.centre.x, p.y - o.centre.y) < o.radius
                      : insidePolygon(o.polygon, p);
}

// Signed distance: positive inside the outline, negative outside.
double depth(const Outline& o, Pt p) {
    // With radius 20, a point 5 from the centre has depth 15 and one 23 away has depth -3.
    if (o.isCircle) return o.radius - std::hypot(p.x - o.centre.x, p.y - o.centre.y);
    double d = distanceToEdges(o.polygon, p);
    return insidePolygon(o.polygon, p) ? d : -d;
}

// The coin sits outside the "shapes" list because it has no place in the numbering, yet it must
// carry the same code, size, outline and collider keys to pass through the same checks.
std::vector<json> allShapes() {
    std::vector<json> shapes(shapeTable()["shapes"].begin(), shapeTable()["shapes"].end());
    shapes.push_back(shapeTable()["coin"]);
    return shapes;
}

// Skins 2 and 3 share one atlas; skins 1 and 4 each have their own.
std::string skinAtlas(int skin) {
    return skin == 1 ? "Atlas/Atlas_001" : skin <= 3 ? "Atlas/Atlas_002" : "Atlas/Atlas_003";
}

// The number is part of each block picture's name: shape "cbr" is 9, so its third variant in skin
// 2 is main_block_2_9_3. Comparing whole maps catches an added or a dropped code as well as a
// renumbered one.
TEST(BlockShapes, CodesKeepTheNumbersThePictureNamesUse) {
    const std::map<std::string, int> expected = {
        {"i", 1},      {"i2", 2},   {"i3", 3},     {"i4", 4},  {"i5", 5},  {"c", 6},
        {"cr", 7},     {"cb", 8},   {"cbr", 9},    {"l", 10},  {"lr", 11}, {"z", 12},
        {"zr", 13},    {"zb", 14},  {"zbr", 15},   {"o", 16},  {"u", 17},  {"tri", 18},
        {"tri_o", 19}, {"rou", 20}, {"rou_h", 21}, {"pol", 22}};
    std::map<std::string, int> actual;
    for (const auto& s : shapeTable()["shapes"]) actual[s["code"]] = s["number"];
    EXPECT_EQ(actual, expected);
}

// Checks each collider part on its own first, then compares the union of the parts with the
// outline by sampling. Sizes and corners are in the same centred units, so the bounds are half the
// width and half the height either way.
TEST(BlockShapes, CollidersAreConvexInsideTheSizeAndCoverTheOutline) {
    for (const auto& shape : allShapes()) {
        const std::string code = shape["code"];
        SCOPED_TRACE(code);
        const double w = shape["size"][0], h = shape["size"][1];
        const json& collider = shape["collider"];
        std::vector<std::vector<Pt>> parts;
        for (const auto& poly : collider.value("polygons", json::array())) {
            std::vector<Pt> pts;
            for (const auto& v : poly) pts.push_back({v[0], v[1]});
            ASSERT_GE(pts.size(), 3u);
            ASSERT_LE(pts.size(), 8u);
            for (size_t i = 0; i < pts.size(); ++i) {
                // The cross product of two edges in a row is positive for a left turn: (0, 0), (2,
                // 0), (2, 2) gives 2 * 2 - 0 * 0 = 4. Demanding more than 1e-6 also rejects
                // repeated corners and three corners in a line.
                Pt a = pts[i], b = pts[(i + 1) % pts.size()], c = pts[(i + 2) % pts.size()];
                double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                EXPECT_GT(cross, 1e-6) << "part corner " << i << ": not convex and counter-clockwise";
                EXPECT_LE(std::abs(a.x), w / 2 + 1e-6);
                EXPECT_LE(std::abs(a.y), h / 2 + 1e-6);
            }
            parts.push_back(pts);
        }
        std::vector<std::pair<Pt, double>> circles;
        for (const auto& c : collider.value("circles", json::array())) {
            Pt centre{c["center"][0], c["center"][1]};
            double r = c["radius"];
            // The circle's far side must fit, not just its centre: in a width of 64, a centre at x
            // = 10 allows a radius of up to 22.
            EXPECT_LE(std::abs(centre.x) + r, w / 2 + 1e-6);
            EXPECT_LE(std::abs(centre.y) + r, h / 2 + 1e-6);
            circles.push_back({centre, r});
        }
        ASSERT_FALSE(parts.empty() && circles.empty());
        // Sampled areas: the parts together must cover what the outline covers, and nothing else.
        const Outline outline = outlineOf(shape);
        long inOutline = 0, mismatched = 0;
        // Samples sit at the centres of half-unit cells. A height of 2 gives y = -0.75, -0.25,
        // 0.25 and 0.75, which keeps them off edges that lie on whole or half units.
        for (double y = -h / 2 + 0.25; y < h / 2; y += 0.5)
            for (double x = -w / 2 + 0.25; x < w / 2; x += 0.5) {
                Pt p{x, y};
                bool a = insideOutline(outline, p), b = false;
                // The parts are joined with "or", so a spot where two of them overlap counts once.
                for (const auto& part : parts) b = b || insidePolygon(part, p);
                for (const auto& [c, r] : circles) b = b || std::hypot(p.x - c.x, p.y - c.y) < r;
                inOutline += a;
                // Counts errors both ways: outline left uncovered and collider sticking out beyond
                // it.
                mismatched += a != b;
            }
        // Guards the division below. The limit is relative to the outline's area: one that fills a
        // 64 by 70 box has 128 * 140 = 17920 samples, so at most 358 may differ.
        ASSERT_GT(inOutline, 0);
        EXPECT_LT(static_cast<double>(mismatched) / inOutline, 0.02);
    }
}

// Spells out the wanted names by pattern and looks each one up in the table, so a picture dropped
// from the table fails here without any bake.
TEST(PictureTable, NamesEveryPictureTheGameAsksFor) {
    const auto listed = listedPictures();
    std::vector<std::pair<std::string, std::string>> wanted;  // name, atlas or folder
    for (int skin = 1; skin <= 4; ++skin) {
        for (int shape = 1; shape <= 22; ++shape)
            for (int variant = 1; variant <= 4; ++variant)
                wanted.push_back({"main_block_" + std::to_string(skin) + "_" + std::to_string(shape) + "_" +
                                      std::to_string(variant),
                                  skinAtlas(skin)});
        // The coin keeps one name in every skin, so the table must list it in each of the three
        // block atlases. Skins 2 and 3 simply ask for the same one twice.
        wanted.push_back({"main_block_coin", skinAtlas(skin)});
        wanted.push_back({"stage" + std::to_string(skin) + "_set", "Atlas/Atlas_004"});
        wanted.push_back({"stage" + std::to_string(skin) + "_blank", "Atlas/Atlas_004"});
    }
    for (int n = 1; n <= 63; ++n) {
        wanted.push_back({"main_player_" + std::to_string(n), "Atlas/Atlas_004"});
        wanted.push_back({"gacha_player_" + std::to_string(n), "Atlas/Atlas_004"});
    }
    // Each prefix is followed by the numbers from 1 up to its count: "gacha_hit_" with 2 asks for
    // gacha_hit_1 and gacha_hit_2.
    const std::pair<const char*, int> numbered[] = {{"main_cloud_", 4},
                                                    {"main_back_star_", 3},
                                                    {"main_block_effect_", 4},
                                                    {"gacha_capsule_", 2},
                                                    {"gacha_hit_", 2}};
    for (auto [prefix, count] : numbered)
        for (int n = 1; n <= count; ++n) wanted.push_back({prefix + std::to_string(n), "Atlas/Atlas_004"});
    wanted.push_back({"collection_frame", "Atlas/Atlas_004"});
    wanted.push_back({"collection_blank", "Atlas/Atlas_004"});
    for (const char* base : {"challenge_text_30", "challenge_text_60", "ending_text_30", "ending_text_60",
                             "ending_text_Normal", "ending_text_missionclear", "ending_text_missionfail"})
        for (const char* suffix : {"", "_en", "_cns", "_cnt"})
            wanted.push_back({std::string(base) + suffix, "Atlas/Atlas_005"});
    for (const auto& [name, where] : wanted) {
        auto it = listed.find(name);
        // A missing name has to end the test, because the iterator is dereferenced next. A name in
        // the wrong place only records a failure and the loop goes on.
        ASSERT_NE(it, listed.end()) << name << " is missing from content/Art/pictures.json";
        EXPECT_TRUE(it->second.count(where)) << name << " should be in " << where;
    }
}

TEST(PictureTable, EveryPhraseItDrawsHasAllFourLanguageForms) {
    const json phrases = readJson(kSource / "Art/texts.json")["phrases"];
    for (const auto& p : pictureTable()["pictures"]) {
        const json args = p.value("args", json::object());
        if (!args.contains("phrase")) continue;
        const std::string key = args["phrase"];
        ASSERT_TRUE(phrases.contains(key)) << p["name"] << " draws the unknown phrase '" << key << "'";
        // The form the picture itself is drawn in must exist, with English assumed when its
        // arguments name no language.
        ASSERT_TRUE(phrases[key].contains(args.value("lang", "en"))) << p["name"];
        if (p["name"] == "title_logo") continue;  // only the Japanese logo carries a subtitle
        // Reading with an empty default makes an absent form fail the same way as an empty one.
        for (const char* lang : {"ja", "en", "cns", "cnt"})
            EXPECT_FALSE(phrases[key].value(lang, "").empty()) << key << " has no '" << lang << "' text";
    }
}

// Every pair of a skin's four variants is compared, six pairs in all, not only adjacent ones. With
// gaps of at least 10, the four together must span at least 30: 40, 50, 60 and 70 pass, while 40,
// 50, 55 and 70 fail.
TEST(Palettes, NeighbouringBlockVariantsDifferInLightness) {
    // Turns "#RRGGBB" into CIE lightness: the sRGB channels are made linear, weighted into a
    // luminance, then put on a scale where white is 100. Mid grey #808080 has a luminance of about
    // 0.216 and a lightness of about 54.
    auto lightness = [](const std::string& hex) {
        auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        double r = std::stoi(hex.substr(1, 2), nullptr, 16) / 255.0,
               g = std::stoi(hex.substr(3, 2), nullptr, 16) / 255.0,
               b = std::stoi(hex.substr(5, 2), nullptr, 16) / 255.0;
        double y = 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
        return 116 * std::cbrt(y) - 16;
    };
    const json skins = readJson(kSource / "Art/palettes.json")["skins"];
    ASSERT_EQ(skins.size(), 4u);
    for (const auto& [skin, palette] : skins.items()) {
        const auto& variants = palette["variants"];
        ASSERT_EQ(variants.size(), 4u) << "skin " << skin;
        for (size_t i = 0; i < variants.size(); ++i)
            for (size_t j = i + 1; j < variants.size(); ++j)
                EXPECT_GE(std::abs(lightness(variants[i]) - lightness(variants[j])), 10.0)
                    << "skin " << skin << ": variants " << i + 1 << " and " << j + 1
                    << " are too close in lightness";
    }
}

TEST(BakedArt, EveryPictureIsWhereTheTableSaysAtItsSize) {
    for (const auto& p : pictureTable()["pictures"]) {
        const std::string name = p["name"];
        const int w = p["size"][0], h = p["size"][1];
        for (const auto& whereJson : p["in"]) {
            const std::string where = whereJson;
            SCOPED_TRACE(name + " in " + where);
            // A place starting with "Atlas/" names an atlas that holds the picture as a frame. Any
            // other place is a folder with one PNG for the picture, so "Select" means
            // Select/<name>.png under the baked content.
            if (where.rfind("Atlas/", 0) != 0) {
                int pw = 0, ph = 0;
                ASSERT_TRUE(eng::readPngSize(kBaked / where / (name + ".png"), pw, ph));
                EXPECT_EQ(pw, w);
                EXPECT_EQ(ph, h);
                continue;
            }
            auto atlas = loadAtlas(where);
            ASSERT_TRUE(atlas);
            const eng::AtlasFrame* f = atlas->frame(name);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->width, w);
            EXPECT_EQ(f->height, h);
            // The frame holds its size apart from the width and height of its region, so both are
            // checked against the table.
            EXPECT_EQ(f->size.x, w);
            EXPECT_EQ(f->size.y, h);
        }
    }
}

TEST(BakedArt, AtlasesAreBoundedAndFramesKeepTheirPadding) {
    for (const char* path : {"Atlas/Atlas_001", "Atlas/Atlas_002", "Atlas/Atlas_003", "Atlas/Atlas_004",
                             "Atlas/Atlas_005", "Atlas/Atlas_Ads"}) {
        SCOPED_TRACE(path);
        auto atlas = loadAtlas(path);
        ASSERT_TRUE(atlas);
        for (const auto& page : atlas->pages()) {
            EXPECT_LE(page.width, 4096);
            EXPECT_LE(page.height, 4096);
        }
        std::vector<const eng::AtlasFrame*> frames;
        for (const auto& n : atlas->frameNames()) frames.push_back(atlas->frame(n));
        // Each picture owns a 2-pixel border of repeated edge pixels, so grown frames never meet.
        const int pad = 2;
        for (const auto* f : frames) {
            EXPECT_GE(f->x, pad);
            EXPECT_GE(f->y, pad);
            EXPECT_LE(f->x + f->width + pad, atlas->page(f->page).width);
            EXPECT_LE(f->y + f->height + pad, atlas->page(f->page).height);
        }
        for (size_t i = 0; i < frames.size(); ++i)
            for (size_t j = i + 1; j < frames.size(); ++j) {
                const auto *a = frames[i], *b = frames[j];
                // Both frames are grown by the pad before the test, so borders may touch but not
                // share a pixel. A frame at x = 2 with width 20 reaches 24 with its border, so a
                // neighbour to its right starts at 26 or later. Frames on different pages cannot
                // collide.
                bool apart = a->page != b->page || a->x + a->width + pad <= b->x - pad ||
                             b->x + b->width + pad <= a->x - pad || a->y + a->height + pad <= b->y - pad ||
                             b->y + b->height + pad <= a->y - pad;
                EXPECT_TRUE(apart) << a->name << " and " << b->name << " overlap";
            }
    }
}

struct Pixels {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    // Needs a loaded surface in RGBA32 and a position inside it. That format stores red, green,
    // blue, alpha in byte order on every platform, so alpha is the fourth byte. Rows are stepped
    // by pitch, as they may be longer than four bytes a pixel.
    int alpha(int x, int y) const {
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
        return row[x * 4 + 3];
    }
};

// Gives a null surface when either the load or the conversion fails, so callers must check before
// reading pixels.
Pixels loadPixels(const fs::path& file) {
    Pixels px;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return px;
    // The conversion returns a new surface, so the loaded one is still ours to free whether or not
    // it succeeds.
    px.surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
    return px;
}

// Every page of an atlas; a frame's pixels are read from its own page.
struct AtlasPixels {
    std::vector<Pixels> pages;
    // Must hold before alpha is called. It is also true for an atlas with no pages.
    bool loaded() const {
        return std::all_of(pages.begin(), pages.end(), [](const Pixels& p) { return p.surface != nullptr; });
    }
    // The position is in page pixels; the frame only picks the page. Callers add the frame's own x
    // and y.
    int alpha(const eng::AtlasFrame& f, int x, int y) const { return pages[f.page].alpha(x, y); }
};

AtlasPixels loadPixels(const eng::Atlas& atlas) {
    AtlasPixels px;
    // Pages are kept in the atlas's order, failed ones included, so a frame's page number still
    // indexes the right one.
    for (const auto& page : atlas.pages()) px.pages.push_back(loadPixels(page.image));
    return px;
}

// A block's picture is what the player taps and its collider is what falls: they must match.
TEST(BakedArt, BlockPicturesFillTheirOutlineAndNothingElse) {
    std::map<int, json> byNumber;
    for (const auto& s : shapeTable()["shapes"]) byNumber[s["number"]] = s;
    for (int skin = 1; skin <= 4; ++skin) {
        auto atlas = loadAtlas(skinAtlas(skin));
        ASSERT_TRUE(atlas);
        AtlasPixels px = loadPixels(*atlas);
        ASSERT_TRUE(px.loaded()) << IMG_GetError();
        // A failed ASSERT inside the lambda leaves only the lambda, so the remaining pictures are
        // still checked.
        auto check = [&](const std::string& name, const json& shape) {
            SCOPED_TRACE(name);
            const eng::AtlasFrame* f = atlas->frame(name);
            ASSERT_NE(f, nullptr);
            const double w = shape["size"][0], h = shape["size"][1];
            ASSERT_EQ(f->width, w);
            ASSERT_EQ(f->height, h);
            const Outline outline = outlineOf(shape);
            int wrong = 0;
            // Looks at every third pixel both ways, a ninth of the picture, since each sample
            // measures its distance to every edge of the outline.
            for (int y = 0; y < f->height; y += 3)
                for (int x = 0; x < f->width; x += 3) {
                    // Moves a pixel's centre into shape units and flips y, because image rows run
                    // downward. In a 64 by 70 picture the top left pixel becomes (-31.5, 34.5).
                    Pt unit{x + 0.5 - w / 2, h / 2 - (y + 0.5)};
                    // Depths from -1.5 to 16 are not judged, which leaves room for soft edges and
                    // rounded corners. At depth 20 an alpha of 200 is wrong, at depth 5 it passes,
                    // and at depth -2 even an alpha of 1 is wrong.
                    double d = depth(outline, unit);
                    int a = px.alpha(*f, f->x + x, f->y + y);
                    // Deep inside: solid (corners round by at most 16 units); clearly outside: empty.
                    if ((d > 16 && a < 250) || (d < -1.5 && a > 0)) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        };
        for (const auto& [number, shape] : byNumber)
            for (int variant = 1; variant <= 4; ++variant)
                check("main_block_" + std::to_string(skin) + "_" + std::to_string(number) + "_" +
                          std::to_string(variant),
                      shape);
        check("main_block_coin", shapeTable()["coin"]);
    }
}

// A character cut by its frame shows a flat edge (an ear, a wing, a hat tip): everything drawn must
// stay inside, with the frame's outermost pixels left clear, at both sizes.
TEST(BakedArt, CharacterPicturesStayInsideTheirFrames) {
    auto atlas = loadAtlas("Atlas/Atlas_004");
    ASSERT_TRUE(atlas);
    AtlasPixels px = loadPixels(*atlas);
    ASSERT_TRUE(px.loaded()) << IMG_GetError();
    for (const char* prefix : {"main_player_", "gacha_player_"})
        for (int n = 1; n <= 63; ++n) {
            const std::string name = prefix + std::to_string(n);
            const eng::AtlasFrame* f = atlas->frame(name);
            ASSERT_NE(f, nullptr) << name;
            // Even the faintest alpha counts. A corner pixel belongs to two edges and is counted
            // in both, so one stray corner reports two edges.
            std::map<std::string, int> touching;  // edge -> pixels of it that are not clear
            for (int i = 0; i < f->width; ++i) {
                touching["top"] += px.alpha(*f, f->x + i, f->y) > 0;
                touching["bottom"] += px.alpha(*f, f->x + i, f->y + f->height - 1) > 0;
            }
            for (int i = 0; i < f->height; ++i) {
                touching["left"] += px.alpha(*f, f->x, f->y + i) > 0;
                touching["right"] += px.alpha(*f, f->x + f->width - 1, f->y + i) > 0;
            }
            for (const auto& [edge, count] : touching)
                EXPECT_EQ(count, 0) << name << " touches its " << edge << " edge";
        }
}

}  // namespace
