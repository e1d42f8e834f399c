#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace st {

/// Tests on strings and the interface kit's rich-text tags.
struct StringExtensions {
    /// True when `self` is absent or empty.
    static bool IsNullOrEmpty(const std::string* self) { return !self || self->empty(); }
    static bool IsNullOrEmpty(std::string_view self) { return self.empty(); }

    /// The pieces between occurrences of `separator`, empty ones included ("a,,b" gives "a", "", "b").
    /// An empty separator splits nothing: the result is `self` alone.
    static std::vector<std::string> Split(std::string_view self, std::string_view separator);
    /// Whether one of `targets` equals `self` exactly.
    static bool AnyEqual(std::string_view self, const std::vector<std::string>& targets);
    /// Whether `self` begins with `format` (false when `self` is shorter).
    static bool ContainsFormatInFront(std::string_view self, std::string_view format);
    /// Occurrences of the strings of `strArray` in `self`, overlapping ones counted ("aaa" has two "aa").
    /// An empty string occurs nowhere.
    static int CountOf(std::string_view self, const std::vector<std::string>& strArray);

    /// "<color=COLOR>STR</color>".
    static std::string Coloring(std::string_view str, std::string_view color);
    static std::string Red(std::string_view str) { return Coloring(str, "red"); }
    static std::string Green(std::string_view str) { return Coloring(str, "green"); }
    static std::string Blue(std::string_view str) { return Coloring(str, "blue"); }
    /// "<size=SIZE>STR</size>".
    static std::string Resize(std::string_view str, int size);
    static std::string Small(std::string_view str) { return Resize(str, 9); }
    static std::string Medium(std::string_view str) { return Resize(str, 11); }
    static std::string Large(std::string_view str) { return Resize(str, 16); }
    static std::string Bold(std::string_view str) { return "<b>" + std::string(str) + "</b>"; }
    static std::string Italic(std::string_view str) { return "<i>" + std::string(str) + "</i>"; }
};

}  // namespace st
