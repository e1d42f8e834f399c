/*
 * Splits, compares and counts substrings, and wraps text in rich-text tags, building new strings
 * and leaving the inputs untouched.
 */
#include "game/data/util/string_extensions.h"

#include <algorithm>

namespace st {

std::vector<std::string> StringExtensions::Split(std::string_view self, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(self);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t at; (at = self.find(separator, start)) != std::string_view::npos;) {
        pieces.emplace_back(self.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest after the last separator is always added, so the result is never empty: "a," leaves
    // start at 2, the end, and adds "" after "a".
    pieces.emplace_back(self.substr(start));
    return pieces;
}

bool StringExtensions::AnyEqual(std::string_view self, const std::vector<std::string>& targets) {
    return std::any_of(targets.begin(), targets.end(), [&](const std::string& t) { return t == self; });
}

bool StringExtensions::ContainsFormatInFront(std::string_view self, std::string_view format) {
    return self.size() >= format.size() && self.substr(0, format.size()) == format;
}

// A string listed twice in strArray is counted twice.
int StringExtensions::CountOf(std::string_view self, const std::vector<std::string>& strArray) {
    int count = 0;
    for (const std::string& piece : strArray) {
        // find matches an empty string at every position, so without this skip "ab" would gain
        // three hits.
        if (piece.empty()) continue;
        // Moving on by one character, not by the piece's length, is what lets overlapping matches
        // count.
        for (std::size_t at = self.find(piece); at != std::string_view::npos; at = self.find(piece, at + 1))
            count++;
    }
    return count;
}

std::string StringExtensions::Coloring(std::string_view str, std::string_view color) {
    return "<color=" + std::string(color) + ">" + std::string(str) + "</color>";
}

std::string StringExtensions::Resize(std::string_view str, int size) {
    return "<size=" + std::to_string(size) + ">" + std::string(str) + "</size>";
}

}  // namespace st
