#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A reader for the runtime's binary serialization stream ([MS-NRBF]): it turns the records into a
// graph of objects without knowing any of their types, so callers pick out what they need.
namespace st::nrbf {

enum class Primitive : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    Primitive type = Primitive::Int32;  // of a primitive
    std::uint64_t bits = 0;             // a primitive's little-endian bits, signed ones sign-extended
    std::string text;                   // a Char (as UTF-8) or a Decimal (as written)
    std::int32_t id = 0;                // the object a reference points at

    std::optional<std::int32_t> asInt32() const;
};

struct ClassShape {
    std::string name;  // as written, with assembly names
    std::vector<std::string> memberNames;
};

struct Object {
    enum class Kind : std::uint8_t { Class, Array, String };
    Kind kind = Kind::String;
    std::shared_ptr<const ClassShape> shape;  // of a class; shared by all objects of that class
    std::string text;                         // of a string, as UTF-8
    std::vector<Value> values;                // a class's members in shape order, an array's elements

    /// The member of that name, or null when the class has none.
    const Value* member(std::string_view name) const;
};

struct Graph {
    std::int32_t rootId = 0;
    std::unordered_map<std::int32_t, Object> objects;

    const Object* find(std::int32_t id) const;
};

/// The longest stream readStream takes: far above any stored value the game writes.
inline constexpr std::size_t kMaxStreamBytes = std::size_t{4} << 20;
/// The most that reading one stream may allocate for its graph. A stream's records can claim many
/// small values (an array element of one byte becomes a Value of some 56), so this bounds what a
/// damaged or crafted stream can make the reader take, whatever its size.
inline constexpr std::size_t kMaxGraphBytes = std::size_t{128} << 20;

/// Reads one stream up to its end record; what follows that record is ignored, as the runtime does.
/// A stream that is cut short, claims more data than it holds, nests objects too deeply, uses a record
/// the format does not define, defines an object twice or refers to one it never defines is an error
/// naming the byte where reading stopped. So is a stream longer than kMaxStreamBytes and one whose graph
/// would take more than kMaxGraphBytes (found before that memory is asked for), and an allocation that
/// fails: nothing throws.
std::optional<Graph> readStream(std::span<const std::uint8_t> bytes, std::string& error);

/// Refuses, with `error`, Base64 text too long to hold a stream readStream takes, before it is decoded.
bool checkStoredTextLength(std::string_view base64Text, std::string& error);

/// Sets `error` and gives false: how the readers built on the graph refuse what they were given.
inline bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

/// Runs `read`, which gives an optional, with a failed allocation turned into `error` and nothing: the
/// readers built on the graph take memory of their own.
template <class Read>
auto readWithoutThrowing(std::string& error, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory to read it";
        return std::nullopt;
    }
}

}  // namespace st::nrbf
