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
