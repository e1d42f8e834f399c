#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/save_outcome.h"

namespace eng {

enum class PrefKind { Int, Float, String };

/// The player's lasting state: one int, float or string per key, kept in a file (see docs/PREFS.md).
/// Changes stay in memory until flush(). Keys and strings are byte strings; floats keep their bits.
class PrefStore : public EngineService {
public:
    /// The store lives in `file` (e.g. <data dir>/prefs.dat). An empty path makes a store that is
    /// never saved: its flush fails.
    explicit PrefStore(std::filesystem::path file = {});

    /// The engine's store: the player's lasting state. Until useFile it is kept in memory only and
    /// cannot be saved.
    static PrefStore& of(Engine& engine) { return engine.service<PrefStore>(); }
    /// Empties the store and keeps it in `file` from now on; call load() next.
    void useFile(std::filesystem::path file);

    /// Replaces the contents with the file's. A missing file gives an empty store. A corrupt file is
    /// moved aside to "<name>.corrupt-YYYYMMDD-HHMMSS" (never deleted) and the store starts empty.
    /// A file that cannot be read is left alone, and flush refuses to replace it. Both log an error
    /// naming the file and return false.
    bool load();
    /// Like load, but the file is never changed: a corrupt file is reported and left where it is, and
    /// flush refuses to replace it. For reading a store beside the game that owns it.
    bool loadReadOnly();

    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    /// `def` when the key is missing or holds another kind.
    std::int32_t getInt(const std::string& key, std::int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    std::optional<PrefKind> kindOf(const std::string& key) const;
    /// In byte order.
    std::vector<std::string> keys() const;

    /// Removes what saves cut short left beside the file (its temporary copies, "<name>.tmp-…"),
    /// which nothing else ever reads; returns how many. For the game's start, while it holds the data
    /// folder's lock: then no other process is saving there, and every such copy is a leftover. (A
    /// copy being written at that moment by another process would be taken from under it.)
    int removeUnfinishedSaves();

    /// Writes the store to its file atomically and durably. On failure logs an error, returns false
    /// and leaves the old file as it was; lastSave() says why. Changes stay unsaved, so the next
    /// flush tries again.
    bool flush();
    /// True when something changed since the last load or successful flush.
    bool hasUnsavedChanges() const { return dirty_; }

    /// The outcome of the last flush (saved, before the first).
    const SaveOutcome& lastSave() const { return lastSave_; }
    /// The outcome of the last flush that failed (saved, before the first failure).
    const SaveOutcome& lastFailure() const { return lastFailure_; }
    /// Flushes tried since the store was made or given its file; a new one changes this count.
    long saveCount() const { return flushes_; }
    /// How many of them failed: all, or those that failed for `failure`.
    long failedSaves() const;
    long failedSaves(SaveFailure failure) const;

    const std::filesystem::path& file() const { return file_; }

    /// Opt-in record of the saves, for the kill test (scripts/kill-test): each flush appends the line
    /// {"begin": N, "prefs": <dumpPrefs>} before it replaces the file and {"done": N} once the file is
    /// whole on disk. After a kill the file holds the prefs of the last "done" or of a later "begin".
    /// Empty (the default) keeps no record. A record that cannot be written is logged once and skipped.
    void setJournal(std::filesystem::path file);

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void set(const std::string& key, Value value);
    void journal(const std::string& line);
    bool loadFile(bool moveDamagedAside);
    bool failed(int cause, const std::string& error);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    // Set when load could not read the file or move it aside: flushing would destroy it.
    bool protectFile_ = false;
    std::filesystem::path journal_;
    long saves_ = 0;
    bool journalFailed_ = false;
    long flushes_ = 0;
    long failures_[4] = {};  // by SaveFailure
    SaveOutcome lastSave_;
    SaveOutcome lastFailure_;
};

/// The store as JSON: {"key": {"slot": "int"|"float"|"string", "raw": value}, ...}. The result is
/// always valid UTF-8, so dumping it never throws: a key or string that is not valid UTF-8 shows
/// each bad byte as U+FFFD and its entry gets "keyHex" / "rawHex" with the exact bytes in hex. A
/// NaN or infinite float has "raw": null and "bits": "0x7fc00000" (its IEEE-754 bits).
nlohmann::json dumpPrefs(const PrefStore& store);

}  // namespace eng
