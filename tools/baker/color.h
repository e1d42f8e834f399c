#pragma once

#include <string>

namespace bake {

/// A straight (not premultiplied) colour, each channel 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    /// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
    static bool parse(const std::string& text, Color& out);
    static Color hex(const std::string& text);

    Color mix(const Color& o, double t) const;
    Color darker(double t) const { return mix({0, 0, 0, a}, t); }
    Color lighter(double t) const { return mix({1, 1, 1, a}, t); }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

}  // namespace bake
