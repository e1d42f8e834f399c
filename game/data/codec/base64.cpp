/*
 * Converts bytes to Base64 text and back, moving three bytes and four characters at a time through
 * a 24-bit word. The decode table is computed from the encoder's alphabet at compile time, so the
 * two directions cannot drift apart. Decoding stops at the first fault, fills `error` and returns
 * nothing.
 */
#include "game/data/codec/base64.h"

#include <array>

namespace st {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    // -1 marks a character outside the alphabet. '=' is one of them, so padding in the wrong place
    // fails the ordinary lookup.
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; i++)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kDecode = makeDecodeTable();

}  // namespace

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The leftover bytes fill the word from the top, as in a full group. The single byte 0x4D
        // gives digits 19 and 16, so "TQ==".
        std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, std::string& error) {
    if (text.size() % 4 != 0) {
        error = "Base64 text of " + std::to_string(text.size()) + " characters, not a multiple of 4";
        return std::nullopt;
    }
    std::size_t padding = 0;
    // The length is a non-zero multiple of 4 here, so the second last character exists.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        bool last = i + 4 == text.size();
        std::size_t digits = last ? 4 - padding : 4;
        for (std::size_t j = 0; j < 4; j++) {
            char c = text[i + j];
            if (j >= digits) {
                // Shifting in zeros keeps the earlier digits where a full group has them, so the
                // bytes below come from the same places.
                v <<= 6;
                continue;
            }
            std::int8_t d = kDecode[static_cast<unsigned char>(c)];
            if (d < 0) {
                error = c == '=' ? "misplaced Base64 padding at position " + std::to_string(i + j)
                                 : "character " + std::to_string(static_cast<unsigned char>(c)) +
                                       " at position " + std::to_string(i + j) + " is not Base64";
                return std::nullopt;
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // Non-zero bits under the padding would mean the text was not written by an encoder.
        if (last && ((padding == 1 && (v & 0xff) != 0) || (padding == 2 && (v & 0xffff) != 0))) {
            // "TR==" ends here: its digits 19 and 17 make 0x4D1000, whose low 16 bits are not
            // zero.
            error = "Base64 padding bits are not zero";
            return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (digits >= 3) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (digits == 4) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace st
