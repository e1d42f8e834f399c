#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace st::author {

/// A JSON value as it stands in a file: its kind and where its text begins and ends, so edits can
/// replace exactly the bytes of one value and leave every other byte of the file alone.
struct JsonText {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    struct Member;

    Kind kind = Kind::Null;
    std::size_t begin = 0, end = 0;  // [begin, end) in the file
    std::vector<Member> members;     // objects, in file order
    std::vector<JsonText> items;     // arrays

    const JsonText* member(std::string_view key) const;
    const Member* memberEntry(std::string_view key) const;
};

struct JsonText::Member {
    std::string key;
    std::size_t keyBegin = 0, keyEnd = 0;  // the quoted key
    JsonText value;
};

/// Parses `text`, keeping the places of every value; "" or a message with the line. A key that
/// appears twice in one object is refused, since an edit could not tell which one counts.
std::string parseJsonText(std::string_view text, JsonText& out);

/// Replaces [begin, end) of the original text with `text`; edits must not overlap.
struct TextEdit {
    std::size_t begin = 0, end = 0;
    std::string text;
};

std::string applyEdits(std::string_view original, std::vector<TextEdit> edits);

/// The shortest text that reads back as the same float; whole numbers without a decimal point.
std::string shortestNumber(float value);

}  // namespace st::author
