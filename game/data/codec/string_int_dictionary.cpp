/*
 * Keeps a string to int32 table whose slot order, bucket count and change counter can be stored
 * and restored. Entries live in slots_, index_ maps a key to its slot, and freeSlots_ lists the
 * holes left by removals. The bucket count is only a number worked out here; lookups go through
 * index_.
 */
#include "game/data/codec/string_int_dictionary.h"

#include <array>
#include <limits>

namespace st {

namespace {

// The runtime's table of bucket counts and its rule for sizes past the table.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr std::int32_t kHashPrime = 101;
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

// Called only for numbers past the end of kPrimes. The divisor is 64 bits wide so that d * d
// cannot overflow.
bool isPrime(std::int32_t n) {
    if ((n & 1) == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

std::int32_t primeAtLeast(std::int32_t min) {
    for (std::int32_t p : kPrimes) {
        if (p >= min) return p;
    }
    // min | 1 starts at an odd number, and steps of 2 keep it odd. Primes one above a multiple of
    // kHashPrime are passed over.
    for (std::int32_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2) {
        if (isPrime(i) && (i - 1) % kHashPrime != 0) return i;
    }
    return min;
}

std::int32_t grownSize(std::int32_t oldSize) {
    // Doubled in 64 bits, as a large int32 would overflow. A size of 3 doubles to 6 and grows to
    // 7; 7 doubles to 14 and grows to 17.
    std::int64_t doubled = 2 * std::int64_t{oldSize};
    if (doubled > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
    return primeAtLeast(static_cast<std::int32_t>(std::min<std::int64_t>(doubled, kMaxPrimeArrayLength)));
}

}  // namespace

std::optional<std::int32_t> StringIntDictionary::get(std::string_view key) const {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    return slots_[it->second].entry.value;
}

void StringIntDictionary::set(std::string_view key, std::int32_t value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        // The entry keeps its slot, and so its place in the order, but the change is still
        // counted.
        slots_[it->second].entry.value = value;
        bump();
        return;
    }
    add(key, value);
    bump();
}

// The key must not be in the table yet. Leaves the counter alone: set bumps it afterwards, and
// restore puts in the stored one.
void StringIntDictionary::add(std::string_view key, std::int32_t value) {
    if (buckets_ == 0) buckets_ = kPrimes[0];
    std::size_t slot;
    if (!freeSlots_.empty()) {
        // The last slot freed is used first: after removing a and then b, a new key lands where b
        // was.
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // Only reached with no free slot, so the table is full. With 3 buckets, the fourth key
        // raises the count to 7.
        if (slots_.size() >= static_cast<std::size_t>(buckets_)) {
            buckets_ = grownSize(static_cast<std::int32_t>(slots_.size()));
        }
        slot = slots_.size();
        slots_.emplace_back();
    }
    slots_[slot] = {{std::string(key), value}, true};
    index_.emplace(std::string(key), slot);
}

bool StringIntDictionary::remove(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    // Copied before the erase, which invalidates the iterator.
    std::size_t slot = it->second;
    index_.erase(it);
    // The slot is emptied but stays in place; taking it out would shift the later slots and break
    // the numbers in index_.
    slots_[slot] = {};
    freeSlots_.push_back(slot);
    bump();
    return true;
}

// Drops the slots and the free list together, so the next key starts again at slot 0.
void StringIntDictionary::clear() {
    slots_.clear();
    freeSlots_.clear();
    index_.clear();
    bump();
}

std::vector<StringIntDictionary::Entry> StringIntDictionary::entries() const {
    std::vector<Entry> out;
    out.reserve(index_.size());
    for (const Slot& s : slots_) {
        // Freed slots stay in slots_ until they are reused, so they have to be skipped.
        if (s.used) out.push_back(s.entry);
    }
    return out;
}

std::optional<StringIntDictionary> StringIntDictionary::restore(std::int32_t version, std::int32_t hashSize,
                                                                const std::vector<Entry>& pairs,
                                                                std::string& error) {
    if (hashSize < 0) {
        error = "the table claims " + std::to_string(hashSize) + " buckets";
        return std::nullopt;
    }
    StringIntDictionary table;
    // Taken as given, without rounding to a prime. With 0, the first add picks the smallest bucket
    // count.
    table.buckets_ = hashSize;
    for (const Entry& e : pairs) {
        if (table.contains(e.key)) {
            error = "the key '" + e.key + "' is stored twice";
            return std::nullopt;
        }
        table.add(e.key, e.value);
    }
    table.version_ = version;
    return table;
}

}  // namespace st
