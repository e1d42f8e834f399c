/*
 * Keeps preferences as a map in memory and saves the whole map as one checksummed binary file.
 * Loading decodes that file into the map, setters and deletions change memory alone and mark it
 * dirty, and a flush encodes everything and replaces the file in one step. When a load can neither
 * read the file nor move a damaged one aside, the store protects it, and flushes are refused until
 * another load or a change of file. An optional journal gets a line before and after each write,
 * and the same JSON dump that fills it can be taken of any store.
 */
#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/append_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng {
namespace {

constexpr char kMagic[4] = {'S', 'T', 'P', 'F'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 12;  // magic, version, entry count
constexpr std::size_t kCrcBytes = 4;
// The smallest entry is an empty key with a number or an empty string, whose value is just its
// length: 9 bytes.
constexpr std::size_t kMinEntryBytes = 1 + 4 + 4;  // kind, key length, smallest value
// Far above any real save; bounds what a damaged file can make us allocate.
constexpr std::uint64_t kMaxFileBytes = 256u << 20;

using Values = std::map<std::string, std::variant<std::int32_t, float, std::string>>;

// These values are stored in the file, so changing one makes existing saves unreadable. They are
// one above the variant's indexes 0 to 2.
enum KindByte : std::uint8_t { kIntByte = 1, kFloatByte = 2, kStringByte = 3 };

// The common CRC-32, as in zip and PNG, with its table built on the first call. The nine
// characters "123456789" give 0xCBF43926.
std::uint32_t crc32(const char* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Does not check bounds: the caller makes sure four bytes exist at `at`. Each char goes through an
// unsigned byte first, or one above 0x7F would be sign-extended and set the higher bits.
std::uint32_t getU32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
    return v;
}

// Bounds-checked reader over the entry area; every failure is a reason the file is corrupt.
class Reader {
public:
    // Keeps a reference, so `bytes` must outlive the reader. `begin` must not pass `end`, because
    // remaining() subtracts unsigned numbers.
    Reader(const std::string& bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), pos_(begin), end_(end) {}

    std::size_t remaining() const { return end_ - pos_; }
    bool u8(std::uint8_t& v) {
        if (remaining() < 1) return false;
        v = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (remaining() < 4) return false;
        v = getU32(bytes_, pos_);
        pos_ += 4;
        return true;
    }
    // The length is compared with what is left before anything is copied, so a damaged length
    // cannot read past the end or ask for a huge string. After a false the position may already be
    // past the length, so reading cannot be retried.
    bool text(std::string& v) {
        std::uint32_t size = 0;
        if (!u32(size) || size > remaining()) return false;
        v.assign(bytes_, pos_, size);
        pos_ += size;
        return true;
    }

private:
    const std::string& bytes_;
    std::size_t pos_;
    std::size_t end_;
};

// Returns "" when `bytes` is a whole, undamaged store, else why not.
std::string decode(const std::string& bytes, Values& out) {
    if (bytes.size() > kMaxFileBytes) return "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    // Guarantees the fixed header and checksum reads below stay inside `bytes`.
    if (bytes.size() < kHeaderBytes + kCrcBytes)
        return "too short (" + std::to_string(bytes.size()) + " bytes)";
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return "not a preferences file";
    std::uint32_t version = getU32(bytes, 4);
    // Tested before the checksum, so a file of another version is reported as that and not as
    // damaged.
    if (version != kVersion) return "unsupported version " + std::to_string(version);
    // The checksum covers everything before its own four bytes, the header included.
    std::size_t body = bytes.size() - kCrcBytes;
    if (crc32(bytes.data(), body) != getU32(bytes, body)) return "checksum mismatch";

    std::uint32_t count = getU32(bytes, 8);
    Reader in(bytes, kHeaderBytes, body);
    // Refuses an impossible count before the loop: 100 bytes left hold at most 100 / 9 = 11
    // entries, so a count of 12 fails here.
    if (count > in.remaining() / kMinEntryBytes) return "claims " + std::to_string(count) + " entries";
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t kind = 0;
        std::string key;
        if (!in.u8(kind) || !in.text(key)) return "entry " + std::to_string(i) + " is cut short";
        // `out` must be empty when decode starts, as a key already in it counts as a repeat. On an
        // error it may hold the entries read so far, which the caller has to discard.
        if (out.count(key)) return "entry " + std::to_string(i) + " repeats a key";
        std::uint32_t word = 0;
        std::string text;
        switch (kind) {
            case kIntByte:
                if (!in.u32(word)) return "entry " + std::to_string(i) + " is cut short";
                out.emplace(std::move(key), static_cast<std::int32_t>(word));
                break;
            case kFloatByte: {
                if (!in.u32(word)) return "entry " + std::to_string(i) + " is cut short";
                float f;
                // Copies the bits instead of converting the number, so negative zero, infinities
                // and NaN come back as they were saved.
                std::memcpy(&f, &word, sizeof f);
                out.emplace(std::move(key), f);
                break;
            }
            case kStringByte:
                if (!in.text(text)) return "entry " + std::to_string(i) + " is cut short";
                out.emplace(std::move(key), std::move(text));
                break;
            default: return "entry " + std::to_string(i) + " has unknown kind " + std::to_string(kind);
        }
    }
    if (in.remaining() != 0) return std::to_string(in.remaining()) + " stray bytes after the entries";
    return "";
}

// The map is walked in key order, so equal contents give equal bytes. A store with key "a" holding
// the int 5 takes 26 bytes: 12 of header, then 01, 01 00 00 00, 61, 05 00 00 00, then 4 of
// checksum.
std::string encode(const Values& values) {
    std::string out(kMagic, sizeof kMagic);
    putU32(out, kVersion);
    putU32(out, static_cast<std::uint32_t>(values.size()));
    for (const auto& [key, value] : values) {
        out.push_back(static_cast<char>(value.index() == 0   ? kIntByte
                                        : value.index() == 1 ? kFloatByte
                                                             : kStringByte));
        putU32(out, static_cast<std::uint32_t>(key.size()));
        out += key;
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            putU32(out, static_cast<std::uint32_t>(*i));
        } else if (const auto* f = std::get_if<float>(&value)) {
            std::uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            putU32(out, bits);
        } else {
            const auto& s = std::get<std::string>(value);
            putU32(out, static_cast<std::uint32_t>(s.size()));
            out += s;
        }
        // Stopping early leaves the header's count too high, which is harmless only because
        // flush() compares the size with the same limit and never writes such a buffer.
        if (out.size() > kMaxFileBytes) break;  // the caller refuses it
    }
    putU32(out, crc32(out.data(), out.size()));
    return out;
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {}

// An empty path turns the journal off. Setting a path also gives a journal that failed earlier a
// new chance.
void PrefStore::setJournal(std::filesystem::path file) {
    journal_ = std::move(file);
    journalFailed_ = false;
}

// The first failure is logged and stops journalling until setJournal() is called again. It does
// not make the save itself fail.
void PrefStore::journal(const std::string& line) {
    if (journal_.empty() || journalFailed_) return;
    // One write of the whole line in append mode: a kill leaves at most the last line cut short.
    // Never through a link, nor waiting on a pipe in its place; never started anew, as the kill
    // test reads it whole.
    AppendFile file(journal_, std::numeric_limits<std::uint64_t>::max());
    if (std::string cause; !file.append(line + "\n", cause)) {
        journalFailed_ = true;
        Log::error("cannot write the save journal " + inQuotes(journal_.string()) + ": " + cause +
                   "; no more saves are recorded in it");
    }
}

// Switches files without reading the new one: load() has to follow to get its values. Unsaved
// changes are dropped and the counts of flushes and failures restart, but the journal and the
// `saves_` number carry on.
void PrefStore::useFile(std::filesystem::path file) {
    file_ = std::move(file);
    values_.clear();
    dirty_ = false;
    protectFile_ = false;
    flushes_ = 0;
    std::fill(std::begin(failures_), std::end(failures_), 0);
    lastSave_ = {};
    lastFailure_ = {};
}

bool PrefStore::load() { return loadFile(true); }

bool PrefStore::loadReadOnly() { return loadFile(false); }

// True means the file was read, or that there was none to read. False means the store is empty
// because of a problem, and `protectFile_` tells whether the next flush may write: after a damaged
// file was moved aside it may, in the other cases it may not.
bool PrefStore::loadFile(bool moveDamagedAside) {
    values_.clear();
    dirty_ = false;
    protectFile_ = false;
    if (file_.empty()) return true;

    std::string bytes, error;
    switch (readWholeFile(file_, bytes, error, kMaxFileBytes)) {
        // A first start: the store is empty and may be saved.
        case FileRead::Missing: return true;
        case FileRead::Failed:
            // The contents may be intact though unreadable now, so flush() must not replace them
            // with an empty store.
            protectFile_ = true;
            Log::error("cannot read the preferences file " + inQuotes(file_.string()) + ": " + error +
                       "; starting with empty preferences and leaving the file as it is");
            return false;
        case FileRead::Ok: break;
    }

    std::string reason = decode(bytes, values_);
    if (reason.empty()) return true;
    // decode() may have added entries before it met the damage; half a save must not pass for a
    // whole one.
    values_.clear();
    if (!moveDamagedAside) {
        protectFile_ = true;
        Log::error("the preferences file " + inQuotes(file_.string()) + " is corrupt (" + reason +
                   "); left as it is (the game's next start moves it aside)");
        return false;
    }

    std::filesystem::path aside;
    if (std::string why; !moveAside(file_, aside, why)) {
        // The damaged file still sits under its own name, and a save would destroy what might be
        // recovered from it.
        protectFile_ = true;
        Log::error("the preferences file " + inQuotes(file_.string()) + " is corrupt (" + reason +
                   ") and cannot be moved to " + inQuotes(aside.string()) + ": " + why +
                   "; starting with empty preferences, not saving over it");
        return false;
    }
    Log::error("the preferences file " + inQuotes(file_.string()) + " is corrupt (" + reason +
               "); moved it to " + inQuotes(aside.string()) + " and started with empty preferences");
    return false;
}

// Replaces whatever the key held, of whichever kind, and marks the store dirty even when the value
// is the same.
void PrefStore::set(const std::string& key, Value value) {
    values_[key] = std::move(value);
    dirty_ = true;
}

void PrefStore::setInt(const std::string& key, std::int32_t value) { set(key, value); }
void PrefStore::setFloat(const std::string& key, float value) { set(key, value); }
void PrefStore::setString(const std::string& key, const std::string& value) { set(key, value); }

// A value of another kind is not converted but treated as absent: after setFloat("x", 2),
// getInt("x", 7) returns 7. The other getters follow the same rule.
std::int32_t PrefStore::getInt(const std::string& key, std::int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float PrefStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool PrefStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

// Deleting a key that is not there does not make the store dirty.
void PrefStore::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void PrefStore::deleteAll() {
    // Has to be tested before the clear, or the deletion would go unnoticed.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

std::optional<PrefKind> PrefStore::kindOf(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Depends on PrefKind listing its kinds in the variant's order: int, float, string. Reordering
    // either one breaks this cast.
    return static_cast<PrefKind>(it->second.index());
}

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back(key);
    return out;
}

// Deletes leftovers beside the file whose names start with its own name and ".tmp-": for
// "prefs.bin", that includes "prefs.bin.tmp-12". Subfolders are not entered. Do not call it while
// a save to the same file is being written.
int PrefStore::removeUnfinishedSaves() {
    if (file_.empty()) return 0;
    const std::string prefix = file_.filename().string() + ".tmp-";
    // A bare file name has no parent path, and an empty folder name could not be listed.
    std::filesystem::path folder = file_.parent_path().empty() ? "." : file_.parent_path();
    std::error_code ec;
    int removed = 0;
    // Stepped with an error code: a folder that fails half way through ends the walk, never the game.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Kept apart from `ec`, so trouble with one entry skips that entry and does not end the
        // walk.
        std::error_code kind;
        // is_regular_file follows links, so links are asked about separately and left in place.
        if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (std::filesystem::remove(it->path(), kind)) removed++;
    }
    if (removed > 0)
        Log::info("removed " + std::to_string(removed) + " unfinished saves beside " +
                  inQuotes(file_.string()));
    return removed;
}

long PrefStore::failedSaves() const {
    long all = 0;
    for (long n : failures_) all += n;
    return all;
}

long PrefStore::failedSaves(SaveFailure failure) const { return failures_[static_cast<int>(failure)]; }

// Returns false so that flush() can log, record and return in one statement. A later success
// clears `lastSave_` but leaves `lastFailure_`, so the latest failure stays readable. A `cause` of
// 0 is what flush() passes when it refuses before writing.
bool PrefStore::failed(int cause, const std::string& error) {
    Log::error(error);
    lastSave_ = {false, saveFailureOf(cause), cause, error};
    lastFailure_ = lastSave_;
    failures_[static_cast<int>(lastSave_.failure)]++;
    return false;
}

// Writes whether or not the store is dirty. `flushes_` counts refused calls too, while `saves_`
// counts those that get as far as writing. After a failure `dirty_` keeps its value, so unsaved
// changes are still marked.
bool PrefStore::flush() {
    flushes_++;
    if (file_.empty()) return failed(0, "cannot save preferences: the store has no file");
    if (protectFile_)
        return failed(0, "not saving preferences over " + inQuotes(file_.string()) +
                             ", which could not be read or moved aside");
    std::string bytes = encode(values_);
    if (bytes.size() > kMaxFileBytes)
        return failed(0, "cannot save preferences to " + inQuotes(file_.string()) + ": more than " +
                             std::to_string(kMaxFileBytes) + " bytes");

    const long save = ++saves_;
    // The full contents are journalled before the write and "done" after it, both with the same
    // number. A begin without its done points to a save that failed or was cut off, or to a
    // journal that stopped accepting lines.
    if (!journal_.empty()) {
        nlohmann::json begin = {{"begin", save}, {"prefs", dumpPrefs(*this)}};
        journal(begin.dump());
    }

    std::string error;
    bool replaced = false;
    int cause = 0;
    if (!writeFileAtomically(file_, bytes, error, &replaced, &cause)) {
        // The new contents are already in place but a later step failed. It still counts as a
        // failure and no "done" is journalled.
        if (replaced)
            return failed(cause, "saved preferences to " + inQuotes(file_.string()) + " but " + error);
        return failed(cause, "cannot save preferences to " + inQuotes(file_.string()) + ": " + error);
    }
    dirty_ = false;
    lastSave_ = {};
    if (!journal_.empty()) journal(nlohmann::json{{"done", save}}.dump());
    return true;
}

namespace {

// Length of the well-formed UTF-8 sequence at `s[i]` (no overlongs, surrogates or code points past
// U+10FFFF, as the JSON writer demands), or 0.
std::size_t utf8SequenceAt(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t b = byte(i);
    if (b < 0x80) return 1;
    std::size_t len;
    // These bounds apply to the second byte alone, where the lead bytes tested below narrow them;
    // later bytes take the full 80..BF.
    std::uint8_t lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out, as they could only begin overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        // After E0, a second byte below A0 would spell a code point under U+0800, which fits in
        // two bytes.
        if (b == 0xE0) lo = 0xA0;
        // After ED, a second byte from A0 up would spell a surrogate, U+D800 to U+DFFF.
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        // Below 90 the code point would fit in three bytes.
        if (b == 0xF0) lo = 0x90;
        // Above 8F the code point would pass U+10FFFF.
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

// Returns whether `s` was valid UTF-8; `out` is `s` with every bad byte as U+FFFD.
bool cleanUtf8(const std::string& s, std::string& out) {
    out.clear();
    bool valid = true;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = utf8SequenceAt(s, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            valid = false;
            // Steps over one byte only, so good text right after a bad byte survives: C3 28
            // becomes U+FFFD followed by "(".
            ++i;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
    return valid;
}

std::string hexOf(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    // Unsigned, or a byte above 0x7F would give a negative index into `digits`.
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

}  // namespace

// Builds a JSON object with one member for each key, without losing what JSON cannot hold: text
// that is not UTF-8 is shown cleaned with its bytes in hex beside it, and non-finite floats are
// given by their bits.
nlohmann::json dumpPrefs(const PrefStore& store) {
    nlohmann::json out = nlohmann::json::object();
    std::vector<std::pair<std::string, std::string>> badKeys;  // cleaned, original
    std::string clean;
    auto entry = [&](const std::string& key) {
        nlohmann::json e = nlohmann::json::object();
        // The optional is dereferenced unchecked, so `key` must be in the store; both callers
        // below take it from keys().
        switch (*store.kindOf(key)) {
            case PrefKind::Int:
                e["slot"] = "int";
                e["raw"] = store.getInt(key);
                break;
            case PrefKind::Float: {
                float f = store.getFloat(key);
                e["slot"] = "float";
                // JSON has no infinity or NaN. Positive infinity is written as a null "raw" with
                // "bits" 0x7f800000.
                if (std::isfinite(f)) {
                    // Widening to double is exact, so the float can be recovered, though 0.1f
                    // reads as 0.10000000149011612.
                    e["raw"] = static_cast<double>(f);
                } else {
                    std::uint32_t bits;
                    std::memcpy(&bits, &f, sizeof bits);
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "0x%08x", bits);
                    e["raw"] = nullptr;
                    e["bits"] = hex;
                }
                break;
            }
            case PrefKind::String: {
                std::string s = store.getString(key);
                e["slot"] = "string";
                std::string shown;
                if (cleanUtf8(s, shown)) {
                    e["raw"] = std::move(s);
                } else {
                    e["raw"] = std::move(shown);
                    e["rawHex"] = hexOf(s);
                }
                break;
            }
        }
        return e;
    };
    for (const std::string& key : store.keys()) {
        if (cleanUtf8(key, clean))
            out[key] = entry(key);
        else
            badKeys.emplace_back(clean, key);
    }
    // After the valid keys, so a cleaned key never takes a real key's place.
    for (const auto& [cleaned, key] : badKeys) {
        std::string name = cleaned;
        // Different damaged keys can look the same once cleaned. The one-byte keys FE and FF both
        // become U+FFFD, so the second is stored with " (2)" added.
        for (int n = 2; out.contains(name); ++n) name = cleaned + " (" + std::to_string(n) + ")";
        nlohmann::json e = entry(key);
        // The original bytes of the key, since the name it is listed under was altered.
        e["keyHex"] = hexOf(key);
        out[name] = std::move(e);
    }
    return out;
}

}  // namespace eng
