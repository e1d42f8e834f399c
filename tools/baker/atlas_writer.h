#pragma once

#include <cairo.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/baker/recipe_book.h"

namespace bake {

struct Rendered {
    const PictureEntry* entry = nullptr;
    cairo_surface_t* surface = nullptr;  // ARGB32, entry->width x entry->height
};

struct PlacedPicture {
    const Rendered* picture = nullptr;
    int page = 0;
    int x = 0, y = 0;  // top left of the picture itself, padding excluded
};

/// The pictures of one page and the scenes that show them.
struct PageInput {
    std::set<std::string> scenes;
    std::vector<const Rendered*> pictures;
};

/// What was written of one page: its file name beside the table, its size, its scenes.
struct PageOutput {
    std::string image;
    int width = 0, height = 0;
    std::set<std::string> scenes;
};

constexpr int kPadding = 2;
constexpr int kMaxAtlasSide = 4096;

/// A rectangle of a picture (pixels from its top left).
struct PartRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// For a large picture that is mostly transparent (a star field), the rectangles that hold all
/// its visible pixels, each with a transparent pixel around it where the picture has one (so a
/// scaled part filters its edge as the whole would); empty for any other picture, which is drawn
/// whole. Listed in the frame table as "parts", which the renderer draws instead of the whole.
std::vector<PartRect> sparseParts(cairo_surface_t* surface);

/// Packs each page and writes "<out>/<resourcePath>.png" (the first page), "<resourcePath>_p<N>.png"
/// (the others) and the table "<resourcePath>.json" in the engine's atlas format: with one page that
/// no scene lists, a plain "image"; else "pages" with their scenes and a "page" per frame. Fills
/// `placed` with where each picture went and `written` with the pages.
bool writeAtlas(const std::string& resourcePath, const std::vector<PageInput>& pages,
                const std::filesystem::path& out, std::vector<PlacedPicture>& placed,
                std::vector<PageOutput>& written, std::string& error);

/// Writes a labelled overview of the pictures for people to look at.
bool writeContactSheet(const std::filesystem::path& file, const std::string& title,
                       const std::vector<const Rendered*>& pictures, TextPainter& text, std::string& error);

bool writePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string& error);

}  // namespace bake
