#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace st {

/// A string -> int32 table that behaves like the runtime's Dictionary<string,int> in everything the
/// stored form shows: the order of its entries (a new key takes the most recently freed slot, else
/// the next new one), its change counter and its bucket count. Writing one therefore gives the bytes
/// the runtime would write after the same operations.
class StringIntDictionary {
public:
    struct Entry {
        std::string key;
        std::int32_t value = 0;
        bool operator==(const Entry&) const = default;
    };

    std::optional<std::int32_t> get(std::string_view key) const;
    bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }

    /// table[key] = value: replaces the value of a key that is there, else adds the key.
    void set(std::string_view key, std::int32_t value);
    /// Removes the key; false (and no change at all) when it is not there.
    bool remove(std::string_view key);
    /// Removes every key; the bucket count stays.
    void clear();

    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    /// The entries in the runtime's order, which is the order in which they are stored.
    std::vector<Entry> entries() const;

    /// The runtime's change counter: one more for each set, each removal that found its key and each clear.
    std::int32_t version() const { return version_; }
    /// The runtime's bucket count: 0 until the first key arrives, then a prime that grows with the table.
    std::int32_t bucketCount() const { return buckets_; }

    /// Rebuilds a table the way the runtime does when it reads one: a bucket table of `hashSize`, the
    /// pairs added in their stored order, then the stored counter. Fails on a repeated key or a negative
    /// size, as the runtime does.
    static std::optional<StringIntDictionary> restore(std::int32_t version, std::int32_t hashSize,
                                                      const std::vector<Entry>& pairs, std::string& error);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Slot {
        Entry entry;
        bool used = false;
    };

    void add(std::string_view key, std::int32_t value);
    void bump() { version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u); }

    std::vector<Slot> slots_;             // the runtime's entry array up to its high-water mark
    std::vector<std::size_t> freeSlots_;  // most recently freed last
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
    std::int32_t buckets_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace st
