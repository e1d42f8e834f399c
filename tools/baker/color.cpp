/*
 * Turns hex text into 0..1 channels and blends colours channel by channel; hex relies on parse
 * leaving its output alone when the text is refused.
 */
#include "tools/baker/color.h"

#include <cstdlib>

namespace bake {

bool Color::parse(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto channel = [&](size_t at) { return std::strtol(text.substr(at, 2).c_str(), nullptr, 16) / 255.0; };
    out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0};
    return true;
}

Color Color::hex(const std::string& text) {
    Color c{1, 0, 1, 1};  // loud magenta marks a bad recipe colour
    parse(text, c);
    return c;
}

// Nothing clamps t: 0.25 moves a channel from 0.2 to 0.4 when o holds 1.0.
Color Color::mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

}  // namespace bake
