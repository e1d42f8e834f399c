#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The stored form of a List<int> or List<string>: the runtime's BinaryFormatter stream of it in a
// growing memory buffer, kept whole (the stream, then zero bytes up to the buffer's capacity), Base64.
namespace st {

/// The bytes the runtime writes for a new List<int> that had these values added one by one (its array
/// holds the list's capacity, 4, 8, 16, ...; its version counts the additions), padded with zeros to the
/// capacity its buffer grows to.
std::vector<std::uint8_t> writeIntListStream(std::span<const std::int32_t> values);
/// The same for a List<string> of distinct string objects.
std::vector<std::uint8_t> writeStringListStream(std::span<const std::string> values);

/// Reads a stream of a List<int> of any capacity and version; bytes after its end record are ignored.
/// Another type or a malformed stream is an error.
std::optional<std::vector<std::int32_t>> readIntListStream(std::span<const std::uint8_t> bytes,
                                                           std::string& error);
/// Reads a stream of a List<string>; a null element is an error (a stored list never holds one).
std::optional<std::vector<std::string>> readStringListStream(std::span<const std::uint8_t> bytes,
                                                             std::string& error);

/// Base64 of the streams, as stored.
std::string encodeIntListText(std::span<const std::int32_t> values);
std::string encodeStringListText(std::span<const std::string> values);
std::optional<std::vector<std::int32_t>> decodeIntListText(std::string_view text, std::string& error);
std::optional<std::vector<std::string>> decodeStringListText(std::string_view text, std::string& error);

}  // namespace st
