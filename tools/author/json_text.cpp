/*
 * Parses JSON for the byte range of each value instead of its meaning, then changes a text by
 * replacing such ranges. The Parser is a recursive descent over one string view with a single read
 * position, and every rule leaves that position just past what it accepted. Failures travel up as
 * false while the message waits in the parser. Edits refer to places in the original text, so they
 * are gathered first and applied together.
 */
#include "tools/author/json_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace st::author {
namespace {

// Bounds the recursion, since each nested object or array uses stack. The outermost value has
// depth 0, so depth 1024 is still accepted and 1025 is refused.
constexpr int kMaxDepth = 1024;

// Meant for one run: neither the position nor the error is reset. The text is not copied and has
// to outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view text) : t_(text) {}

    std::string run(JsonText& out) {
        skipSpace();
        if (!value(out, 0)) return error_;
        skipSpace();
        if (i_ != t_.size()) return fail("text after the end of the document");
        return "";
    }

private:
    // Callers skip spaces first, so `begin` falls on the value's first byte. The first character
    // picks the rule; `end` is one past the last byte and means something just when true is
    // returned.
    bool value(JsonText& v, int depth) {
        if (depth > kMaxDepth) return failed("values nest too deep");
        if (i_ >= t_.size()) return failed("unexpected end of the file");
        v.begin = i_;
        char c = t_[i_];
        bool ok = false;
        if (c == '{') {
            v.kind = JsonText::Kind::Object;
            ok = object(v, depth);
        } else if (c == '[') {
            v.kind = JsonText::Kind::Array;
            ok = array(v, depth);
        } else if (c == '"') {
            v.kind = JsonText::Kind::String;
            ok = string();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = JsonText::Kind::Number;
            ok = number();
        } else if (word("true") || word("false")) {
            v.kind = JsonText::Kind::Bool;
            ok = true;
        } else if (word("null")) {
            v.kind = JsonText::Kind::Null;
            ok = true;
        } else {
            return failed("unexpected character");
        }
        v.end = i_;
        return ok;
    }

    bool object(JsonText& v, int depth) {
        ++i_;
        skipSpace();
        // Steps over the brace and reports success. This is the one place where a brace may come
        // without a member before it: after a comma a key is required, so `{"a":1,}` is refused.
        if (peek('}')) return ++i_, true;
        for (;;) {
            skipSpace();
            if (!peek('"')) return failed("expected a key in quotes");
            JsonText::Member m;
            m.keyBegin = i_;
            if (!string()) return false;
            m.keyEnd = i_;
            // The key's range includes its quotes, which are cut off here. For "id" at 10 to 14
            // this takes 2 bytes from 11.
            m.key = decodeKey(t_.substr(m.keyBegin + 1, m.keyEnd - m.keyBegin - 2));
            for (const auto& other : v.members)
                if (other.key == m.key)
                    return failed("the key \"" + m.key + "\" appears twice in one object");
            skipSpace();
            if (!peek(':')) return failed("expected ':'");
            ++i_;
            skipSpace();
            if (!value(m.value, depth + 1)) return false;
            v.members.push_back(std::move(m));
            skipSpace();
            if (peek(',')) {
                ++i_;
                continue;
            }
            if (peek('}')) return ++i_, true;
            return failed("expected ',' or '}'");
        }
    }

    // As with objects, the empty case is handled before the loop, so in `[1,]` the closing bracket
    // reaches value() and is an unexpected character.
    bool array(JsonText& v, int depth) {
        ++i_;
        skipSpace();
        if (peek(']')) return ++i_, true;
        for (;;) {
            skipSpace();
            JsonText item;
            if (!value(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
            skipSpace();
            if (peek(',')) {
                ++i_;
                continue;
            }
            if (peek(']')) return ++i_, true;
            return failed("expected ',' or ']'");
        }
    }

    bool string() {
        ++i_;
        while (i_ < t_.size()) {
            char c = t_[i_++];
            if (c == '"') return true;
            if (c == '\\') ++i_;
        }
        return failed("a string is not closed");
    }

    // Takes the whole run of characters a number may contain without checking their order, so
    // "1-2" passes as one number. deployText has already had the text checked by the json library
    // when it gets here.
    bool number() {
        std::size_t start = i_;
        while (i_ < t_.size() && std::string_view("+-0123456789.eE").find(t_[i_]) != std::string_view::npos)
            ++i_;
        if (i_ == start) return failed("expected a number");
        return true;
    }

    // Keys of content files are plain; escapes are kept as written, which only matters for keys
    // nothing here looks for.
    static std::string decodeKey(std::string_view raw) { return std::string(raw); }

    // Moves on just when the word matches, so value() can try one word after another from the same
    // place. Letters stuck on the end, as in "truex", are left for the caller, which then misses
    // its comma or bracket.
    bool word(std::string_view w) {
        if (t_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool peek(char c) const { return i_ < t_.size() && t_[i_] == c; }
    void skipSpace() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
    }

    // The line is one plus the line breaks before the position, which is capped because string()
    // can step beyond the end. The first message is kept and later ones are dropped.
    std::string fail(const std::string& what) {
        std::size_t line =
            1 + static_cast<std::size_t>(std::count(t_.begin(), t_.begin() + std::min(i_, t_.size()), '\n'));
        if (error_.empty()) error_ = "line " + std::to_string(line) + ": " + what;
        return error_;
    }
    bool failed(const std::string& what) {
        fail(what);
        return false;
    }

    std::string_view t_;
    std::size_t i_ = 0;
    std::string error_;
};

}  // namespace

// The pointer leads into `members` and holds as long as that vector is not changed.
const JsonText::Member* JsonText::memberEntry(std::string_view key) const {
    for (const auto& m : members)
        if (m.key == key) return &m;
    return nullptr;
}

const JsonText* JsonText::member(std::string_view key) const {
    const Member* m = memberEntry(key);
    return m ? &m->value : nullptr;
}

// Clears `out` first, so an object can be used again. After an error it may hold the part parsed
// so far.
std::string parseJsonText(std::string_view text, JsonText& out) {
    out = JsonText{};
    return Parser(text).run(out);
}

std::string applyEdits(std::string_view original, std::vector<TextEdit> edits) {
    // Sorting lets callers add edits in any order. Two edits with the same `begin` have no fixed
    // order between them.
    std::sort(edits.begin(), edits.end(),
              [](const TextEdit& a, const TextEdit& b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(original.size() + 64 * edits.size());
    std::size_t at = 0;
    // Copies the untouched text up to each edit, adds the new text and goes on at the edit's end.
    // On "[1, 2]" the edit {4, 5, "7"} gives "[1, 7]"; with `begin` equal to `end` nothing is
    // dropped and the text is inserted.
    for (const auto& e : edits) {
        out.append(original.substr(at, e.begin - at));
        out.append(e.text);
        at = e.end;
    }
    out.append(original.substr(at));
    return out;
}

std::string shortestNumber(float value) {
    if (value == 0) return "0";  // no "-0" in content
    char buf[64];
    // Without a format, to_chars picks the fewest digits that give the same float back, so 0.1f
    // becomes "0.1" and not the longer digits of its double. It writes no terminator, hence the
    // string is built from `r.ptr`.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
    // Content is read as double and narrowed; make sure that path gives the same float back.
    if (static_cast<float>(std::strtod(s.c_str(), nullptr)) != value) {
        // Nine significant digits are enough to tell any two floats apart.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
        s = buf;
    }
    return s;
}

}  // namespace st::author
