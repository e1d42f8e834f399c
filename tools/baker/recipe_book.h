#pragma once

#include <cairo.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/baker/color.h"
#include "tools/baker/shape_table.h"
#include "tools/baker/text_painter.h"

namespace bake {

/// One row of content/Art/pictures.json.
struct PictureSpec {
    std::string name;
    std::vector<std::string> in;  // "Atlas/Atlas_00n" resource paths, or a folder for a standalone PNG
    int width = 0, height = 0;
    double pivotX = 0.5, pivotY = 0.5;
    std::string recipe;
    nlohmann::json args = nlohmann::json::object();
};

/// Read-only recipe data shared by every drawing.
struct Library {
    nlohmann::json palettes;
    nlohmann::json texts;
    nlohmann::json characters;
    ShapeTable shapes;
    TextPainter* text = nullptr;

    Color color(const std::string& key) const;  // a named colour of palettes.json "ui"
    std::string phrase(const std::string& key, const std::string& lang) const;
};

/// Everything a recipe sees: the picture's own surface (origin top left, one pixel per unit) and
/// the shared data. A recipe reports bad arguments through `fail`.
struct Canvas {
    cairo_t* cr;
    const PictureSpec& spec;
    const Library& lib;
    std::string error;

    double w() const { return spec.width; }
    double h() const { return spec.height; }
    const nlohmann::json& args() const { return spec.args; }
    std::string str(const char* key, const std::string& def = "") const { return spec.args.value(key, def); }
    int num(const char* key, int def = 0) const { return spec.args.value(key, def); }
    bool fail(const std::string& msg) {
        error = msg;
        return false;
    }
};

using Recipe = bool (*)(Canvas&);

/// Recipe ids of the picture table mapped to their drawing functions.
const std::map<std::string, Recipe>& recipeBook();

/// Draws one block picture at its native size with its top left at the current origin.
bool paintBlock(cairo_t* cr, const Library& lib, int skin, const std::string& code, int variant,
                const std::string& seed, std::string& error);

/// Draws character `id` in a size x size square with its top left at the current origin.
bool paintCharacter(cairo_t* cr, const Library& lib, int id, double size, std::string& error);

// Families of recipes, one file each.
void addBlockRecipes(std::map<std::string, Recipe>& book);
void addCharacterRecipes(std::map<std::string, Recipe>& book);
void addSceneryRecipes(std::map<std::string, Recipe>& book);
void addInterfaceRecipes(std::map<std::string, Recipe>& book);
void addMachineRecipes(std::map<std::string, Recipe>& book);

}  // namespace bake
