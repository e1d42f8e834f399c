#pragma once

#include <cairo.h>

#include <string>

#include "tools/baker/color.h"
#include "tools/baker/recipe_book.h"

namespace bake {

/// The interface's shared ink and line widths.
const Color kUiInk = Color::hex("#4A3228");
constexpr double kUiLine = 4.0;

/// A white pictogram with an ink outline, `size` pixels across, centred at (cx, cy). Known names:
/// play pause retry home next back share ranking gacha collection sound_on sound_off help close
/// grid video lock star check more gift exclaim.
bool drawIcon(cairo_t* cr, const Library& lib, const std::string& name, double cx, double cy, double size,
              const Color& fill = {1, 1, 1, 1}, const Color& ink = kUiInk);

/// A gold coin with a star, radius r.
void drawCoin(cairo_t* cr, double cx, double cy, double r);

/// A capsule of the capsule machine: coloured top, white bottom, radius r, turned by `angle`.
void drawCapsule(cairo_t* cr, double cx, double cy, double r, const Color& top, double angle = 0);

/// A raised button face filling (x, y, w, h): the face, a darker lip below it, a shine.
/// Returns the face's centre height (the lip takes the bottom few pixels).
double drawButtonBase(cairo_t* cr, double x, double y, double w, double h, const Color& color, bool round);

/// Bold display text: ink outside, a coloured rim, a fill, fitted to the box.
void drawDisplayText(cairo_t* cr, const Library& lib, const std::string& lang, const std::string& text,
                     double x, double y, double w, double h, const Color& fill, const Color& rim,
                     double size);

}  // namespace bake
