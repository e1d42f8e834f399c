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
struct PictureEntry {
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

    /// A named colour of palettes.json "ui"; false when there is none.
    bool color(const std::string& key, Color& out) const;
    /// False when texts.json has no such phrase in that language form.
    bool phrase(const std::string& key, const std::string& lang, std::string& out) const;
};

/// Everything a recipe sees: the picture's own surface (origin top left, one pixel per unit) and
/// the shared data. A recipe reports bad arguments through `fail`.
struct Canvas {
    cairo_t* cr;
    const PictureEntry& entry;
    const Library& lib;
    std::string error;

    double w() const { return entry.width; }
    double h() const { return entry.height; }
    const nlohmann::json& args() const { return entry.args; }
    std::string str(const char* key, const std::string& def = "") const { return entry.args.value(key, def); }
    int num(const char* key, int def = 0) const { return entry.args.value(key, def); }
    bool fail(const std::string& msg) {
        error = msg;
        return false;
    }
    /// A colour of palettes.json "ui" by name; an unknown name is reported and draws magenta.
    Color named(const std::string& name);
    /// The argument `key`: "#RRGGBB" or a colour name.
    Color colorArg(const char* key, const std::string& def);
    /// The words of the picture: a literal "text", or a "phrase" of texts.json in the picture's "lang".
    std::string words();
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
