/*
 * Rewrites a .NET type name without the assembly names inside its generic arguments. A recursive
 * descent parser walks the name once and appends the parts to keep to the output. type and
 * argument call each other for nested generics and share the position pos_.
 */
#include "game/data/codec/nrbf_type_name.h"

#include <cstddef>

namespace st::nrbf {

namespace {

// TypeName := Name GenericArguments? ArraySuffix*
class TypeNameParser {
public:
    explicit TypeNameParser(std::string_view s) : s_(s) {}

    // The whole input must be used up, so "A]" fails. After a failure `out` may hold part of a
    // name and must not be used.
    bool parse(std::string& out) { return type(out, 0) && pos_ == s_.size(); }

private:
    bool type(std::string& out, int depth) {
        // Bounds the recursion between type and argument for deeply nested names.
        if (depth > 16) return false;
        std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != '[' && s_[pos_] != ']' && s_[pos_] != ',') pos_++;
        if (pos_ == start) return false;
        out.append(s_.substr(start, pos_ - start));
        // A bracket opens generic arguments unless the next character shows an array suffix: "[]",
        // "[,]" or "[*]".
        if (peek(0) == '[' && peek(1) != ']' && peek(1) != ',' && peek(1) != '*') {
            pos_++;
            out += '[';
            for (bool first = true;; first = false) {
                if (!first) out += ',';
                if (!argument(out, depth)) return false;
                if (peek(0) == ',') {
                    pos_++;
                    continue;
                }
                if (peek(0) != ']') return false;
                pos_++;
                break;
            }
            out += ']';
        }
        // Repeats for arrays of arrays, so "[][,]" is copied as two suffixes.
        while (peek(0) == '[') {
            std::size_t close = s_.find(']', pos_);
            if (close == std::string_view::npos) return false;
            std::string_view suffix = s_.substr(pos_, close + 1 - pos_);
            if (suffix.find_first_not_of("[],*") != std::string_view::npos) return false;
            out.append(suffix);
            pos_ = close + 1;
        }
        return true;
    }

    // Argument := '[' TypeName (',' AssemblyName)? ']' | TypeName
    bool argument(std::string& out, int depth) {
        // Without its own brackets an argument cannot carry an assembly name, since a comma then
        // starts the next argument.
        if (peek(0) != '[') return type(out, depth + 1);
        pos_++;
        if (!type(out, depth + 1)) return false;
        // Skips the assembly name up to the closing bracket: "List`1[[System.Int32, mscorlib]]"
        // becomes "List`1[System.Int32]". A '[' within the skipped text is refused.
        if (peek(0) == ',') {
            std::size_t close = s_.find(']', pos_);
            if (close == std::string_view::npos ||
                s_.substr(pos_, close - pos_).find('[') != std::string_view::npos)
                return false;
            pos_ = close;
        }
        if (peek(0) != ']') return false;
        pos_++;
        return true;
    }

    // Gives '\0' past the end, which matches none of the characters the callers look for, so they
    // need no bounds checks.
    char peek(std::size_t ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }

    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string plainTypeName(std::string_view name) {
    std::string out;
    if (!TypeNameParser(name).parse(out)) return std::string(name);
    return out;
}

}  // namespace st::nrbf
