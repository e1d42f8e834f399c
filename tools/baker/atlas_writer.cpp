/*
 * Packs rendered pictures into PNG sheets with a JSON frame table, and can lay pictures out on a
 * captioned sheet for people to look at. writeAtlas takes one page at a time through packPage,
 * blitExtruded and writePng, then builds the table from the placements gathered over all pages,
 * asking sparseParts which areas of a picture are worth drawing. Pixels are read and written
 * directly in cairo's ARGB32 memory, so a surface is flushed before its data is read and marked
 * dirty once it has been changed. The table is written last, after the images it names.
 */
#include "tools/baker/atlas_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "tools/baker/packer.h"
#include "tools/baker/paint.h"

namespace bake {

namespace fs = std::filesystem;

// The PNG is encoded into a string first and goes to disk in one step, so a failed encoding never
// touches an existing file.
bool writePng(cairo_surface_t* surface, const fs::path& file, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::string png;
    // The lambda captures nothing, which lets it convert to the plain function pointer cairo
    // wants; the string reaches it through the closure argument instead.
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface, append, &png) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file.string();
        return false;
    }
    // Whole or not at all, and never through a link left or planted at the temporary name.
    if (!eng::writeFileAtomically(file, png, error)) {
        error = "cannot write " + file.string() + ": " + error;
        return false;
    }
    return true;
}

namespace {

// Copies a picture into the atlas and repeats its border pixels into the padding, so filtering at
// the picture's edge never picks up a neighbour.
void blitExtruded(cairo_surface_t* atlas, const Rendered& pic, int x, int y) {
    cairo_surface_flush(pic.surface);
    const int w = pic.entry->width, h = pic.entry->height;
    const auto* src = cairo_image_surface_get_data(pic.surface);
    const int srcStride = cairo_image_surface_get_stride(pic.surface);
    auto* dst = cairo_image_surface_get_data(atlas);
    const int dstStride = cairo_image_surface_get_stride(atlas);
    // The loops run kPadding pixels past the picture on each side and clamp the source position
    // back into it. With a width of 10, dx -2 and -1 read column 0, while 10 and 11 read column 9.
    // The caller must leave that margin free inside the atlas, as nothing here checks the bounds.
    for (int dy = -kPadding; dy < h + kPadding; ++dy) {
        int sy = std::clamp(dy, 0, h - 1);
        // Strides count bytes, so the row is found in bytes before the cast to whole pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(dst + (y + dy) * dstStride);
        const auto* srow = reinterpret_cast<const std::uint32_t*>(src + sy * srcStride);
        for (int dx = -kPadding; dx < w + kPadding; ++dx) row[x + dx] = srow[std::clamp(dx, 0, w - 1)];
    }
}

}  // namespace

// Walks the picture in rows of 32-pixel tiles, joins neighbouring used tiles of a row into runs,
// trims each run to its visible pixels and then decides whether the result is worth using. Runs
// are not merged from one tile row to the next, so a tall shape comes out as several stacked
// parts.
std::vector<PartRect> sparseParts(cairo_surface_t* surface) {
    // Worth it only where blending the whole costs far more than a few hundred small copies.
    constexpr int kTile = 32, kLeast = 512 * 512;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Only the area counts: 512 x 512 is just large enough to go on, and 1024 x 256 is as well.
    if (static_cast<long>(w) * h < kLeast) return {};
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto visible = [&](int x, int y) {
        // An ARGB32 pixel is one native 32-bit word with alpha in its top byte, so the shift works
        // on either byte order.
        return (reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24) != 0;
    };
    // Each row of tiles: runs of tiles with something in them, each cut to what is visible in it.
    std::vector<PartRect> parts;
    for (int ty = 0; ty < h; ty += kTile) {
        const int rowEnd = std::min(h, ty + kTile);
        auto tileUsed = [&](int tx) {
            for (int y = ty; y < rowEnd; ++y)
                for (int x = tx; x < std::min(w, tx + kTile); ++x)
                    if (visible(x, y)) return true;
            return false;
        };
        for (int tx = 0; tx < w; tx += kTile) {
            if (!tileUsed(tx)) continue;
            int end = tx + kTile;
            while (end < w && tileUsed(end)) end += kTile;
            end = std::min(end, w);
            // Starts as an inverted rectangle for min and max to close in on. The first tile of
            // the run is known to be used, so at least one pixel is found and these starting
            // values never reach the list.
            int x0 = end, y0 = rowEnd, x1 = -1, y1 = -1;
            for (int y = ty; y < rowEnd; ++y)
                for (int x = tx; x < end; ++x)
                    if (visible(x, y)) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            // The margin stays inside the run's own tiles: parts never overlap, or a pixel in two
            // would be blended twice.
            x0 = std::max(tx, x0 - 1), y0 = std::max(ty, y0 - 1);
            x1 = std::min(end - 1, x1 + 1), y1 = std::min(rowEnd - 1, y1 + 1);
            parts.push_back({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
            // The loop's own step adds kTile again, so the scan goes on exactly at the end of this
            // run, or stops if the run reached the right edge.
            tx = end - kTile;
        }
    }
    long area = 0;
    for (const PartRect& p : parts) area += static_cast<long>(p.w) * p.h;
    // Parts covering more than a quarter of the picture are dropped and it is drawn whole. For
    // 1024 x 1024 the limit is 262144 pixels in total. A fully transparent picture has no parts
    // and also returns an empty list, which callers read as "draw it whole".
    if (area * 4 > static_cast<long>(w) * h) return {};
    return parts;
}

namespace {

// Packs one page into the squarest sheet among those within 2 % of the smallest area: long thin
// textures waste memory on some GPUs and are awkward to look at.
bool packPage(const std::vector<const Rendered*>& pictures, std::vector<PackRect>& rects, int& width,
              int& height) {
    struct Option {
        std::vector<PackRect> rects;
        int w, h;
        long area() const { return static_cast<long>(w) * h; }
    };
    std::vector<Option> options;
    // Every width in steps of 64: a page holds only what its scenes show, so each pixel it wastes is
    // memory those scenes pay for.
    for (int binW = 64; binW <= kMaxAtlasSide; binW += 64) {
        // The padding belongs to the packed rectangle, so two neighbouring pictures end up with 2
        // * kPadding pixels between them. The rectangles follow the order of `pictures`;
        // writeAtlas pairs them by index.
        Option o{{}, binW, 0};
        for (const Rendered* p : pictures)
            o.rects.push_back({p->entry->width + 2 * kPadding, p->entry->height + 2 * kPadding});
        // A width at which the pictures do not fit within the greatest height is simply no
        // candidate.
        if (!packMaxRects(o.rects, binW, kMaxAtlasSide)) continue;
        for (const auto& r : o.rects) o.h = std::max(o.h, r.y + r.h);
        // Rounds the height up to a multiple of 4: 101 becomes 104 and 100 stays. kMaxAtlasSide is
        // itself such a multiple, so rounding cannot push a sheet over the limit.
        o.h = (o.h + 3) / 4 * 4;
        options.push_back(std::move(o));
    }
    const Option* chosen = nullptr;
    long smallest = 0;
    for (const auto& o : options) smallest = smallest ? std::min(smallest, o.area()) : o.area();
    // The 2 % test is done in whole numbers: with a smallest area of 1,000,000, sheets up to
    // 1,020,000 are accepted. Among those the shorter long side wins, and the strict comparison
    // leaves a tie with the narrower sheet, which was tried first.
    for (const auto& o : options)
        if (o.area() * 50 <= smallest * 51 &&
            (!chosen || std::max(o.w, o.h) < std::max(chosen->w, chosen->h)))
            chosen = &o;
    if (!chosen) return false;
    width = chosen->w;
    height = chosen->h;
    rects = chosen->rects;
    return true;
}

}  // namespace

// `pages` must hold at least one page, because the table reads written.front(). The entries of
// `placed` point at the caller's Rendered objects, which therefore have to outlive the list.
bool writeAtlas(const std::string& resourcePath, const std::vector<PageInput>& pages, const fs::path& out,
                std::vector<PlacedPicture>& placed, std::vector<PageOutput>& written, std::string& error) {
    placed.clear();
    written.clear();
    const fs::path base = out / resourcePath;
    for (std::size_t page = 0; page < pages.size(); page++) {
        const auto& pictures = pages[page].pictures;
        std::vector<PackRect> best;
        int width = 0, height = 0;
        if (!packPage(pictures, best, width, height)) {
            error = resourcePath + ": the pictures do not fit in " + std::to_string(kMaxAtlasSide) + " x " +
                    std::to_string(kMaxAtlasSide);
            return false;
        }
        cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_surface_flush(atlas);
        std::memset(cairo_image_surface_get_data(atlas), 0, cairo_image_surface_get_stride(atlas) * height);
        for (size_t i = 0; i < pictures.size(); ++i) {
            // Steps from the corner of the padded rectangle to the corner of the picture itself,
            // which is what the table records.
            int x = best[i].x + kPadding, y = best[i].y + kPadding;
            blitExtruded(atlas, *pictures[i], x, y);
            placed.push_back({pictures[i], static_cast<int>(page), x, y});
        }
        cairo_surface_mark_dirty(atlas);
        fs::path png = base;
        // Appending to the path, rather than replacing an extension, keeps a dot in the resource's
        // name intact. Page 0 gets ".png" and page 2 gets "_p2.png".
        png += page == 0 ? std::string(".png") : "_p" + std::to_string(page) + ".png";
        bool ok = writePng(atlas, png, error);
        cairo_surface_destroy(atlas);
        if (!ok) return false;
        written.push_back({png.filename().string(), width, height, pages[page].scenes});
    }

    // The table lists frames by name, whatever page they landed on, while `placed` keeps the order
    // of pages for the caller.
    std::vector<PlacedPicture> sorted = placed;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.picture->entry->name < b.picture->entry->name; });
    // A single page still needs the "pages" form when it names scenes, since the plain form has
    // nowhere to put them.
    const bool paged = written.size() > 1 || !written.front().scenes.empty();
    nlohmann::json frames = nlohmann::json::array();
    for (const auto& p : sorted) {
        const PictureEntry& s = *p.picture->entry;
        nlohmann::json frame = {{"name", s.name},
                                {"rect", {p.x, p.y, s.width, s.height}},
                                {"pivot", {s.pivotX, s.pivotY}},
                                {"size", {s.width, s.height}}};
        std::vector<PartRect> parts = sparseParts(p.picture->surface);
        if (!parts.empty()) {
            nlohmann::json list = nlohmann::json::array();
            for (const PartRect& r : parts) list.push_back({r.x, r.y, r.w, r.h});
            frame["parts"] = list;
        }
        if (paged) frame["page"] = p.page;
        frames.push_back(std::move(frame));
    }
    fs::path json = base;
    json += ".json";
    std::string text = "{\"kind\": \"atlas\", ";
    if (paged) {
        text += "\"pages\": [\n";
        for (std::size_t i = 0; i < written.size(); i++)
            text += "  " +
                    nlohmann::json({{"image", written[i].image},
                                    {"size", {written[i].width, written[i].height}},
                                    {"scenes", written[i].scenes}})
                        .dump() +
                    (i + 1 < written.size() ? ",\n" : "\n");
        text += "], ";
    } else {
        text += "\"image\": " + nlohmann::json(written.front().image).dump() + ", ";
    }
    // One frame a line keeps the file readable and its diffs small.
    text += "\"frames\": [\n";
    for (size_t i = 0; i < frames.size(); ++i)
        text += "  " + frames[i].dump() + (i + 1 < frames.size() ? ",\n" : "\n");
    text += "]}\n";
    if (!eng::writeFileAtomically(json, text, error)) {
        error = "cannot write " + json.string() + ": " + error;
        return false;
    }
    return true;
}

bool writeContactSheet(const fs::path& file, const std::string& title,
                       const std::vector<const Rendered*>& pictures, TextPainter& text, std::string& error) {
    const int cellW = 260, cellH = 270, thumb = 240, cols = 8, header = 50;
    std::vector<const Rendered*> sorted = pictures;
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a->entry->name < b->entry->name; });
    // Rounds up to whole rows: 17 pictures need 3 rows of 8, which makes the sheet 50 + 3 * 270 =
    // 860 pixels high.
    int rows = (static_cast<int>(sorted.size()) + cols - 1) / cols;
    int w = cols * cellW, h = header + rows * cellH;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(sheet);
    setColor(cr, Color::hex("#F4F1EA"));
    cairo_paint(cr);
    TextStyle titleStyle;
    titleStyle.fill = Color::hex("#3A2E2A");
    titleStyle.size = 28;
    text.draw(cr, "en", title + "  (" + std::to_string(sorted.size()) + " pictures)", 10, 5, w - 20, 40,
              titleStyle);
    TextStyle label;
    label.fill = Color::hex("#3A2E2A");
    label.size = 13;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const PictureEntry& s = *sorted[i]->entry;
        double x0 = (i % cols) * cellW, y0 = header + (i / cols) * cellH;
        // A checkerboard shows where a picture is transparent.
        for (int cy = 0; cy < thumb; cy += 10)
            for (int cx = 0; cx < thumb; cx += 10) {
                setColor(cr, ((cx + cy) / 10) % 2 ? Color::hex("#D9D4CC") : Color::hex("#ECE8E1"));
                cairo_rectangle(cr, x0 + 10 + cx, y0 + 4 + cy, 10, 10);
                cairo_fill(cr);
            }
        // Large pictures shrink to fit the thumbnail and small ones keep their size. A 480 x 120
        // picture gets scale 0.5 and is drawn as 240 x 60, centred with 90 pixels above and below.
        double scale = std::min(1.0, std::min(double(thumb) / s.width, double(thumb) / s.height));
        double dw = s.width * scale, dh = s.height * scale;
        cairo_save(cr);
        cairo_translate(cr, x0 + 10 + (thumb - dw) / 2, y0 + 4 + (thumb - dh) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, sorted[i]->surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string caption = s.name + "  " + std::to_string(s.width) + "x" + std::to_string(s.height);
        text.draw(cr, "en", caption, x0 + 2, y0 + thumb + 6, cellW - 4, 20, label);
    }
    cairo_destroy(cr);
    bool ok = writePng(sheet, file, error);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace bake
