/*
 * Reads the skin and variant out of a picture name and looks their colour up in a table; the coin
 * block has a constant of its own. Parsing is strict: a wrong prefix, a missing separator,
 * trailing characters or a number out of range gives the default colour.
 */
#include "game/tower/block_colour.h"

#include <array>
#include <charconv>

namespace st {

namespace {

// The "variants" of each skin and "coinBlock" of content/Art/palettes.json; a test holds them together.
constexpr std::array<std::array<int, 4>, 4> kSkinVariants = {{
    {0xFFD84A, 0x35C9A0, 0xF2557F, 0x7C4FD0},
    {0xEDCB92, 0xC98B4B, 0xA2512F, 0x6A4128},
    {0xE6F7FF, 0x9ED8F6, 0x4FB3DF, 0x4A6FCB},
    {0xDCCFB4, 0x93A67C, 0x6E8199, 0x56525E},
}};
constexpr int kCoinBlock = 0xF7A531;

// Splits 0xRRGGBB into its bytes: 0xF7A531 becomes 247, 165, 49.
eng::Color fromRgb(int rgb) {
    return eng::Color::fromBytes((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Takes a decimal number off the front of `s`, so the caller goes on at the character after it.
// When there are no digits or the value overflows an int, `s` stays as it was.
bool takeNumber(std::string_view& s, int& out) {
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (error != std::errc() || end == s.data()) return false;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return true;
}

}  // namespace

// "main_block_2_5_3" gives skin 2, shape 5 and variant 3, hence kSkinVariants[1][2], which is
// 0xA2512F. The shape must be a number but has no say in the colour.
eng::Color BlockColour(std::string_view name) {
    constexpr std::string_view kPrefix = "main_block_";
    if (!name.starts_with(kPrefix)) return {};
    name.remove_prefix(kPrefix.size());
    if (name == "coin") return fromRgb(kCoinBlock);
    int skin = 0, shape = 0, variant = 0;
    if (!takeNumber(name, skin) || !name.starts_with('_')) return {};
    name.remove_prefix(1);
    if (!takeNumber(name, shape) || !name.starts_with('_')) return {};
    name.remove_prefix(1);
    if (!takeNumber(name, variant) || !name.empty()) return {};
    // Both numbers count from 1 in the name; this check keeps the indices below within the 4 by 4
    // table, also for negative numbers, which takeNumber accepts.
    if (skin < 1 || skin > 4 || variant < 1 || variant > 4) return {};
    return fromRgb(kSkinVariants[static_cast<std::size_t>(skin - 1)][static_cast<std::size_t>(variant - 1)]);
}

}  // namespace st
