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
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::optional<int>(static_cast<int>(v.get<std::uint64_t>()))
                   : std::nullopt;
    if (!v.is_number_integer()) return std::nullopt;
    std::int64_t n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

bool isFloat(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) &&
           std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}

}  // namespace

bool readPngSize(const std::filesystem::path& file, int& width, int& height) {
    unsigned char h[24];
    std::string bytes, error;
    if (readWholeFile(file, bytes, error, sizeof h) != FileRead::Ok || bytes.size() < sizeof h) return false;
    std::memcpy(h, bytes.data(), sizeof h);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be = [&](int at) {
        return static_cast<int>((std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) |
                                (std::uint32_t(h[at + 2]) << 8) | std::uint32_t(h[at + 3]));
    };
    width = be(16);
    height = be(20);
    return width > 0 && height > 0;
}

std::shared_ptr<Atlas> Atlas::fromJson(const nlohmann::json& doc, const std::filesystem::path& file,
                                       const std::string& name, std::string& error) {
    auto fail = [&](const std::string& msg) -> std::shared_ptr<Atlas> {
        error = name + ": " + msg;
        return nullptr;
    };
    if (!doc.is_object() || doc.value("kind", "") != "atlas")
        return fail("not an atlas file (expected {\"kind\": \"atlas\", ...})");
    if (!doc.contains("image") || !doc["image"].is_string())
        return fail("key 'image': expected the PNG's file name");
    if (!doc.contains("frames") || !doc["frames"].is_array()) return fail("key 'frames': expected a list");
    // Beside the atlas or below it, like every resource path: never absolute, never up and out.
    if (!Resources::isValidPath(doc["image"].get<std::string>()))
        return fail(
            "key 'image': '" + doc["image"].get<std::string>() +
            "' is not a path inside the atlas's folder (relative, '/'-separated, without '.' or '..')");
    auto atlas = std::make_shared<Atlas>();
    atlas->image_ = file.parent_path() / doc["image"].get<std::string>();
    // Its picture is part of it wherever the files are fetched (a browser's first download).
    noteContentRead(atlas->image_);
    if (!readPngSize(atlas->image_, atlas->imageWidth_, atlas->imageHeight_))
        return fail("image '" + atlas->image_.string() + "' is missing or not a PNG");
    for (const auto& f : doc["frames"]) {
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string())
            return fail("a frame needs a \"name\"");
        AtlasFrame fr;
        fr.name = f["name"].get<std::string>();
        auto where = "frame '" + fr.name + "': ";
        const auto& r = f.value("rect", nlohmann::json());
        if (!r.is_array() || r.size() != 4 ||
            !std::all_of(r.begin(), r.end(), [](const auto& v) { return v.is_number_integer(); }))
            return fail(where + "key 'rect': expected [x, y, w, h] in whole pixels");
        std::optional<int> x = pixelsOf(r[0]), y = pixelsOf(r[1]), w = pixelsOf(r[2]), h = pixelsOf(r[3]);
        if (!x || !y || !w || !h) return fail(where + "the rectangle lies outside the image");
        fr.x = *x;
        fr.y = *y;
        fr.width = *w;
        fr.height = *h;
        // Compared as "fits in what is left", so no sum can overflow.
        if (fr.x < 0 || fr.y < 0 || fr.width <= 0 || fr.height <= 0 || fr.x >= atlas->imageWidth_ ||
            fr.y >= atlas->imageHeight_ || fr.width > atlas->imageWidth_ - fr.x ||
            fr.height > atlas->imageHeight_ - fr.y)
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
        for (auto it = f.begin(); it != f.end(); ++it)
            if (it.key() != "name" && it.key() != "rect" && it.key() != "pivot" && it.key() != "size")
                return fail(where + "unknown key '" + it.key() + "'");
        if (!atlas->frames_.emplace(fr.name, fr).second) return fail(where + "the name is used twice");
    }
    return atlas;
}

const AtlasFrame* Atlas::frame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

std::vector<std::string> Atlas::frameNames() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : frames_) out.push_back(n);
    return out;
}

}  // namespace eng
