/*
 * Turns a parsed atlas table into pages and named frames, and reads picture sizes straight from
 * PNG headers. Atlas::fromJson handles the pages first, because a frame's rectangle is checked
 * against the size of the page it names. The first fault writes one message to `error` and returns
 * null, so a half-filled atlas does not reach the caller. No pixels are decoded here; a PNG is
 * opened just for its header, and not even that when the table gives the page's size.
 */
#include "engine/assets/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/assets/resources.h"
#include "engine/core/files.h"

namespace eng {

namespace {

// A whole number of pixels that fits an int, or nothing (a huge or negative-looking unsigned too).
std::optional<int> pixelsOf(const nlohmann::json& v) {
    // Unsigned must be tested first: nlohmann's is_number_integer is true for unsigned values too,
    // and reading one above the int64 range as signed could turn it negative. 3000000000 is more
    // than 2147483647, so it gives nothing rather than a wrapped int.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::optional<int>(static_cast<int>(v.get<std::uint64_t>()))
                   : std::nullopt;
    if (!v.is_number_integer()) return std::nullopt;
    std::int64_t n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

// The range test runs on the double, since converting a value beyond float's range is undefined:
// 1e39 is finite as a double but is refused here.
bool isFloat(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) &&
           std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}

}  // namespace

// Needs just the first 24 bytes: the 8-byte signature, a 4-byte chunk length, the type IHDR at 12,
// then width at 16 and height at 20. The out parameters may already be overwritten when a zero or
// negative size makes it return false.
bool readPngSize(const std::filesystem::path& file, int& width, int& height) {
    unsigned char h[24];
    std::string bytes, error;
    if (readWholeFile(file, bytes, error, sizeof h) != FileRead::Ok || bytes.size() < sizeof h) return false;
    std::memcpy(h, bytes.data(), sizeof h);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the high byte first, so 00 00 04 00 is 4 << 8 = 1024. Widening to
    // uint32 before shifting keeps a high byte of 0x80 or more out of signed overflow; the int
    // result is then negative and fails the test below.
    auto be = [&](int at) {
        return static_cast<int>((std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) |
                                (std::uint32_t(h[at + 2]) << 8) | std::uint32_t(h[at + 3]));
    };
    width = be(16);
    height = be(20);
    return width > 0 && height > 0;
}

// A page that lists no scenes answers false for every name.
bool AtlasPage::shownIn(const std::string& scene) const {
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

std::shared_ptr<Atlas> Atlas::fromJson(const nlohmann::json& doc, const std::filesystem::path& file,
                                       const std::string& name, std::string& error) {
    auto fail = [&](const std::string& msg) -> std::shared_ptr<Atlas> {
        error = name + ": " + msg;
        return nullptr;
    };
    if (!doc.is_object() || doc.value("kind", "") != "atlas")
        return fail("not an atlas file (expected {\"kind\": \"atlas\", ...})");
    if (doc.contains("image") == doc.contains("pages"))
        return fail("expected either key 'image' (the PNG's file name) or key 'pages'");
    if (!doc.contains("frames") || !doc["frames"].is_array()) return fail("key 'frames': expected a list");
    auto atlas = std::make_shared<Atlas>();
    // Beside the atlas or below it, like every resource path: never absolute, never up and out.
    // A page that gives its size is read only when a scene shows it: a browser may not have fetched
    // the pages of other scenes yet.
    auto addPage = [&](const nlohmann::json& image, const std::string& key,
                       const nlohmann::json& size = nlohmann::json()) -> bool {
        if (!image.is_string()) {
            fail(key + ": expected the PNG's file name");
            return false;
        }
        // Checked before the join below, because appending an absolute path with `/` would discard
        // the atlas's folder.
        if (!Resources::isValidPath(image.get<std::string>())) {
            fail(key + ": '" + image.get<std::string>() +
                 "' is not a path inside the atlas's folder (relative, '/'-separated, without '.' or '..')");
            return false;
        }
        AtlasPage page;
        page.image = file.parent_path() / image.get<std::string>();
        if (!size.is_null()) {
            const bool pair = size.is_array() && size.size() == 2;
            // A value that is no whole number, or does not fit an int, becomes 0 and fails the
            // same test as a zero or negative size.
            page.width = pair ? pixelsOf(size[0]).value_or(0) : 0;
            page.height = pair ? pixelsOf(size[1]).value_or(0) : 0;
            if (page.width <= 0 || page.height <= 0) {
                // Cuts the key down to its page: "page 3: key 'image'" becomes "page 3".
                fail(key.substr(0, key.rfind(':')) +
                     ": key 'size': expected [width, height] in whole pixels");
                return false;
            }
        } else if (!readPngSize(page.image, page.width, page.height)) {
            fail(key + ": image '" + page.image.string() + "' is missing or not a PNG");
            return false;
        }
        atlas->pages_.push_back(std::move(page));
        return true;
    };
    if (doc.contains("image")) {
        if (!addPage(doc["image"], "key 'image'")) return nullptr;
    } else {
        const auto& pages = doc["pages"];
        if (!pages.is_array() || pages.empty()) return fail("key 'pages': expected a list of pages");
        for (std::size_t i = 0; i < pages.size(); i++) {
            const std::string where = "page " + std::to_string(i);
            const auto& p = pages[i];
            if (!p.is_object()) return fail(where + ": expected {\"image\": ..., \"scenes\": [...]}");
            if (!addPage(p.value("image", nlohmann::json()), where + ": key 'image'",
                         p.value("size", nlohmann::json())))
                return nullptr;
            const auto& scenes = p.value("scenes", nlohmann::json::array());
            if (!scenes.is_array() ||
                !std::all_of(scenes.begin(), scenes.end(), [](const auto& v) { return v.is_string(); }))
                return fail(where + ": key 'scenes': expected a list of scene names");
            for (const auto& scene : scenes) atlas->pages_.back().scenes.push_back(scene.get<std::string>());
            for (auto it = p.begin(); it != p.end(); ++it)
                if (it.key() != "image" && it.key() != "size" && it.key() != "scenes")
                    return fail(where + ": unknown key '" + it.key() + "'");
        }
    }
    for (const auto& f : doc["frames"]) {
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string())
            return fail("a frame needs a \"name\"");
        AtlasFrame fr;
        fr.name = f["name"].get<std::string>();
        auto where = "frame '" + fr.name + "': ";
        if (f.contains("page")) {
            std::optional<int> page = pixelsOf(f["page"]);
            if (!page || *page < 0 || *page >= static_cast<int>(atlas->pages_.size()))
                return fail(where + "key 'page': expected the index of one of the " +
                            std::to_string(atlas->pages_.size()) + " pages");
            fr.page = *page;
        }
        // Without a 'page' key the index stays 0, which exists because the steps above leave at
        // least one page.
        const AtlasPage& page = atlas->pages_[static_cast<std::size_t>(fr.page)];
        const auto& r = f.value("rect", nlohmann::json());
        if (!r.is_array() || r.size() != 4 ||
            !std::all_of(r.begin(), r.end(), [](const auto& v) { return v.is_number_integer(); }))
            return fail(where + "key 'rect': expected [x, y, w, h] in whole pixels");
        // Each number must fit an int before the bounds test. On a page 1024 wide, x = 1000 leaves
        // 24 pixels, so a width of 24 passes and 25 is refused.
        std::optional<int> x = pixelsOf(r[0]), y = pixelsOf(r[1]), w = pixelsOf(r[2]), h = pixelsOf(r[3]);
        if (!x || !y || !w || !h) return fail(where + "the rectangle lies outside the image");
        fr.x = *x;
        fr.y = *y;
        fr.width = *w;
        fr.height = *h;
        // Compared as "fits in what is left", so no sum can overflow.
        if (fr.x < 0 || fr.y < 0 || fr.width <= 0 || fr.height <= 0 || fr.x >= page.width ||
            fr.y >= page.height || fr.width > page.width - fr.x || fr.height > page.height - fr.y)
            return fail(where + "the rectangle lies outside the image");
        fr.size = {static_cast<float>(fr.width), static_cast<float>(fr.height)};
        for (const char* key : {"pivot", "size"}) {
            if (!f.contains(key)) continue;
            const auto& v = f[key];
            if (!v.is_array() || v.size() != 2 || !isFloat(v[0]) || !isFloat(v[1]))
                return fail(where + "key '" + key + "': expected [x, y]");
            Vec2 value{v[0].get<float>(), v[1].get<float>()};
            (std::strcmp(key, "pivot") == 0 ? fr.pivot : fr.size) = value;
        }
        if (f.contains("parts")) {
            const auto& parts = f["parts"];
            if (!parts.is_array()) return fail(where + "key 'parts': expected a list of [x, y, w, h]");
            for (const auto& p : parts) {
                if (!p.is_array() || p.size() != 4 ||
                    !std::all_of(p.begin(), p.end(), [](const auto& v) { return v.is_number_integer(); }))
                    return fail(where + "key 'parts': expected a list of [x, y, w, h] in whole pixels");
                // Parts are measured from the frame's corner, not the page's: in a frame 100 wide,
                // a part at x = 90 may be 10 wide but not 11, wherever the frame sits.
                std::optional<int> px = pixelsOf(p[0]), py = pixelsOf(p[1]), pw = pixelsOf(p[2]),
                                   ph = pixelsOf(p[3]);
                if (!px || !py || !pw || !ph || *px < 0 || *py < 0 || *pw <= 0 || *ph <= 0 ||
                    *px >= fr.width || *py >= fr.height || *pw > fr.width - *px || *ph > fr.height - *py)
                    return fail(where + "a part lies outside the frame's rectangle");
                fr.parts.push_back({*px, *py, *pw, *ph});
            }
        }
        // Refusing unknown keys makes a misspelt optional key an error instead of a silent
        // default.
        for (auto it = f.begin(); it != f.end(); ++it)
            if (it.key() != "name" && it.key() != "rect" && it.key() != "pivot" && it.key() != "size" &&
                it.key() != "parts" && it.key() != "page")
                return fail(where + "unknown key '" + it.key() + "'");
        // emplace leaves an existing entry alone and reports false, which is how a repeated name
        // is found.
        if (!atlas->frames_.emplace(fr.name, fr).second) return fail(where + "the name is used twice");
    }
    return atlas;
}

// Null for an unknown name. The pointer leads into the atlas's own map, so it is valid just as
// long as the atlas is.
const AtlasFrame* Atlas::frame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

// Names come out sorted, the map's order, not in the order of the file.
std::vector<std::string> Atlas::frameNames() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : frames_) out.push_back(n);
    return out;
}

}  // namespace eng
