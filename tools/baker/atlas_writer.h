#pragma once

#include <cairo.h>

#include <filesystem>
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
    int x = 0, y = 0;  // top left of the picture itself, padding excluded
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

/// Packs the pictures and writes "<out>/<resourcePath>.png" and ".json" in the engine's atlas
/// format. Fills `placed` with where each picture went.
bool writeAtlas(const std::string& resourcePath, const std::vector<const Rendered*>& pictures,
                const std::filesystem::path& out, std::vector<PlacedPicture>& placed, int& width, int& height,
                std::string& error);

/// Writes a labelled overview of the pictures for people to look at.
bool writeContactSheet(const std::filesystem::path& file, const std::string& title,
                       const std::vector<const Rendered*>& pictures, TextPainter& text, std::string& error);

bool writePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string& error);

}  // namespace bake
