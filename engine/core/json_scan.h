#pragma once

#include <string>
#include <string_view>

// Checks of the shape of JSON text in one pass of the parser's events, before the text is parsed
// into a value. nlohmann's callback parser does the same checks while it builds the value, but
// scans every parent again each time a child ends: quadratic in the members of an object or list.
namespace eng {

struct JsonScanLimits {
    /// Values may lie inside at most this many objects and lists.
    int maxDepth = 1024;
    /// An object that gives a key twice is a fault (plain JSON lets the last one win).
    bool refuseRepeatedKeys = false;
};

struct JsonScan {
    enum class Fault { None, TooDeep, RepeatedKey };
    /// The parser's message when the text is not JSON (as json::parse would throw it); else empty.
    std::string malformed;
    /// The first fault, in the order of the text. The scan reads on after it, so a text that is
    /// both too deep and malformed has both.
    Fault fault = Fault::None;
    /// RepeatedKey: the key given twice.
    std::string key;
    /// RepeatedKey: true when the top-level object repeats it; otherwise the top-level object's key
    /// it lies under is `entry` ("" when the text is a list).
    bool topLevel = false;
    std::string entry;

    bool ok() const { return malformed.empty() && fault == Fault::None; }
};

/// One pass over `text`, in time linear in its length. A value counts as deep as the objects and
/// lists around it (the top-level value is 0 deep); a key as deep as its value.
JsonScan scanJson(std::string_view text, const JsonScanLimits& limits);

}  // namespace eng
