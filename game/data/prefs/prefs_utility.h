#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/data/codec/decimal128.h"
#include "game/data/codec/dotnet_date.h"
#include "game/data/codec/string_int_dictionary.h"

namespace eng {
class PrefStore;
}

namespace st {

/// Typed values in the preference store, in the text forms the earlier release stored (see
/// docs/PLAYER-DATA.md): ints and floats in their own slots; strings, decimals, dates, flags, lists and
/// the best-score table in the string slot. No operation but Flush writes the store to disk; callers
/// flush.
///
/// A Load of a missing key gives the default unchanged (a new empty container for lists and tables).
/// A key holding another slot kind, or text that does not decode, gives the default too; text that
/// does not decode is logged as an error naming the key. Nothing throws.
class PrefsUtility {
public:
    /// The store every operation uses: the one given to SetStore, else the live engine's. With neither,
    /// a store kept in memory only stands in (logged once), so a call never fails for want of one.
    static eng::PrefStore& Store();
    /// Points every operation (and the player data over them) at `store`; null goes back to the live
    /// engine's. For tools and tests; the store must outlive its use.
    static void SetStore(eng::PrefStore* store);
    /// Writes the store to disk (eng::PrefStore::flush): true when it worked, false when it did not,
    /// which the store has logged with its cause (the store's lastSave() says which).
    static bool Flush();

    static void Save(const std::string& key, std::int32_t value);
    static void Save(const std::string& key, float value);
    static void Save(const std::string& key, const std::string& value);
    static void Save(const std::string& key, const char* value) { Save(key, std::string(value)); }
    /// The decimal's text with the device's decimal separator.
    static void Save(const std::string& key, const Decimal128& value);
    /// Signed decimal text of the date's 64-bit binary form.
    static void Save(const std::string& key, const DotNetDate& value);
    /// True as the key's own name, false as empty text.
    static void Save(const std::string& key, bool value);

    /// Stores Serialize of the list: a List<int> or List<string> as the runtime writes one built by
    /// adding the values in order.
    static void SaveList(const std::string& key, const std::vector<std::int32_t>& list);
    static void SaveList(const std::string& key, const std::vector<std::string>& list);
    static void SaveDict(const std::string& key, const StringIntDictionary& dict);

    static std::int32_t Load(const std::string& key, std::int32_t defaultValue);
    static float Load(const std::string& key, float defaultValue);
    static std::string Load(const std::string& key, const std::string& defaultValue);
    static std::string Load(const std::string& key, const char* defaultValue) {
        return Load(key, std::string(defaultValue));
    }
    static Decimal128 Load(const std::string& key, const Decimal128& defaultValue);
    static DotNetDate Load(const std::string& key, const DotNetDate& defaultValue);
    /// True exactly when the stored text is not empty, whatever it says.
    static bool Load(const std::string& key, bool defaultValue);

    /// T is std::int32_t or std::string.
    template <class T>
    static std::vector<T> LoadList(const std::string& key) {
        static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::string>,
                      "the stored lists are lists of ints or of strings");
        std::vector<T> out;
        std::string error;
        if (!TryLoadList(key, out, error)) logUnreadable(key, error);
        return out;
    }
    static StringIntDictionary LoadDict(const std::string& key);

    /// Like LoadList and LoadDict, but a stored value that cannot be read is reported (false, with
    /// `error`) instead of logged; `out` is then empty. A missing key is not an error.
    static bool TryLoadList(const std::string& key, std::vector<std::int32_t>& out, std::string& error);
    static bool TryLoadList(const std::string& key, std::vector<std::string>& out, std::string& error);
    static bool TryLoadDict(const std::string& key, StringIntDictionary& out, std::string& error);

    /// The serialised-object text: Base64 of the runtime's binary stream in its whole buffer.
    static std::string Serialize(const StringIntDictionary& value);
    static std::string Serialize(const std::vector<std::int32_t>& value);
    static std::string Serialize(const std::vector<std::string>& value);
    /// T is StringIntDictionary, std::vector<std::int32_t> or std::vector<std::string>. Text that is not
    /// Base64 or not a stream of that type gives nothing, with `error` set.
    template <class T>
    static std::optional<T> Deserialize(std::string_view text, std::string& error);

private:
    /// Logs that the value under `key` cannot be read and the default is used.
    static void logUnreadable(const std::string& key, const std::string& error);
    /// A value kept as text in the string slot; text that does not parse is logged and gives the default.
    template <class T, class Parse>
    static T loadParsed(const std::string& key, const T& defaultValue, Parse parse);
};

template <>
std::optional<StringIntDictionary> PrefsUtility::Deserialize<StringIntDictionary>(std::string_view text,
                                                                                  std::string& error);
template <>
std::optional<std::vector<std::int32_t>> PrefsUtility::Deserialize<std::vector<std::int32_t>>(
    std::string_view text, std::string& error);
template <>
std::optional<std::vector<std::string>> PrefsUtility::Deserialize<std::vector<std::string>>(
    std::string_view text, std::string& error);

}  // namespace st
