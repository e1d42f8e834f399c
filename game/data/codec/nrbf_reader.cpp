/*
 * Runs the record parser over a stream, turning a failed allocation into an error, and provides
 * the lookups by which callers walk the resulting graph from object number to object to named
 * member.
 */
#include "game/data/codec/nrbf_reader.h"

#include <new>

#include "game/data/codec/nrbf_record_reader.h"

namespace st::nrbf {

std::optional<std::int32_t> Value::asInt32() const {
    if (kind != Kind::Primitive || type != Primitive::Int32) return std::nullopt;
    // Keeps the low 32 bits; the upper half is only sign extension, so -1 stored as 64 set bits
    // comes back as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

const Value* Object::member(std::string_view name) const {
    if (kind != Kind::Class || !shape) return nullptr;
    for (std::size_t i = 0; i < shape->memberNames.size() && i < values.size(); i++) {
        if (shape->memberNames[i] == name) return &values[i];
    }
    return nullptr;
}

const Object* Graph::find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

std::optional<Graph> readStream(std::span<const std::uint8_t> bytes, std::string& error) {
    try {
        return RecordReader(bytes).read(error);
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory to read a stream of " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
}

bool checkStoredTextLength(std::string_view base64Text, std::string& error) {
    // Base64 turns each started group of three bytes into four characters, so 4194304 bytes allow
    // 5592408 characters.
    constexpr std::size_t kMaxTextBytes = (kMaxStreamBytes + 2) / 3 * 4;
    if (base64Text.size() <= kMaxTextBytes) return true;
    error = "a stored text of " + std::to_string(base64Text.size()) + " characters; none is longer than " +
            std::to_string(kMaxTextBytes);
    return false;
}

}  // namespace st::nrbf
