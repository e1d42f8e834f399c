#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/codec/string_int_dictionary.h"

// The stored form of a Dictionary<string,int>: the runtime's BinaryFormatter stream of it, written into
// a growing memory buffer and kept whole (the stream, then zero bytes up to the buffer's capacity).
namespace st {

/// Reads a stream of a Dictionary<string,int>; bytes after its end record are ignored. Any other type,
/// a malformed stream, an entry without a key or a repeated key is an error.
std::optional<StringIntDictionary> readDictionaryStream(std::span<const std::uint8_t> bytes,
                                                        std::string& error);

/// The bytes the runtime writes for the same table, padded with zeros to the buffer capacity it would
/// have grown to (256, 512, 1024, ...).
std::vector<std::uint8_t> writeDictionaryStream(const StringIntDictionary& table);

/// readDictionaryStream of the Base64 text as stored.
std::optional<StringIntDictionary> decodeDictionaryText(std::string_view text, std::string& error);

/// The Base64 text of writeDictionaryStream, as stored.
std::string encodeDictionaryText(const StringIntDictionary& table);

}  // namespace st
