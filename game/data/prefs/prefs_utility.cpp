/*
 * Turns typed values into preference store slots and back. Every operation asks Store() for its
 * target, so SetStore redirects all of them at once. Ints and floats go straight to their own
 * slots, while the other types pass through a text form and share the string slot. Reading text
 * back runs through storedText, which checks the slot kind, and then a decoder; tryLoad does this
 * for lists and tables, loadParsed for decimals and dates. Saved values stay in the store until
 * Flush is called.
 */
#include "game/data/prefs/prefs_utility.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "game/data/codec/bool_text.h"
#include "game/data/codec/dictionary_codec.h"
#include "game/data/codec/list_codec.h"

namespace st {

namespace {

// Not owned: SetStore only keeps the pointer, and null means no override.
eng::PrefStore* gStore = nullptr;

const char* kindName(eng::PrefKind kind) {
    switch (kind) {
        case eng::PrefKind::Int: return "an int";
        case eng::PrefKind::Float: return "a float";
        case eng::PrefKind::String: return "text";
    }
    return "?";
}

// The stored text of a string-slot value; false with `error` when the key holds another kind.
bool storedText(const eng::PrefStore& store, const std::string& key, std::string& text, std::string& error) {
    // The key must exist. An empty kind also differs from String, and the error branch would then
    // dereference an empty optional, so callers check hasKey first.
    std::optional<eng::PrefKind> kind = store.kindOf(key);
    if (kind != eng::PrefKind::String) {
        error = std::string("it holds ") + kindName(*kind) + ", not text";
        return false;
    }
    text = store.getString(key);
    return true;
}

// Shared by the list and table loaders; decode takes the text and an error string and returns an
// optional T.
template <class T, class Decode>
bool tryLoad(const std::string& key, T& out, std::string& error, Decode decode) {
    // Cleared before anything can fail, so the caller's old contents never survive: a missing key
    // gives true with an empty value, an unreadable one false with an empty value.
    out = T{};
    const eng::PrefStore& store = PrefsUtility::Store();
    if (!store.hasKey(key)) return true;
    std::string text;
    if (!storedText(store, key, text, error)) return false;
    std::optional<T> value = decode(text, error);
    if (!value) return false;
    out = std::move(*value);
    return true;
}

}  // namespace

// The target is looked up again on each call, so an engine that starts or stops between two calls
// changes which store is used.
eng::PrefStore& PrefsUtility::Store() {
    if (gStore) return *gStore;
    if (eng::Engine* engine = eng::Engine::current()) return eng::PrefStore::of(*engine);
    // Static, so values saved without an engine can be loaded again by later calls. Nothing here
    // copies them into an engine's store once one is running.
    static eng::PrefStore memoryOnly{std::filesystem::path()};
    static bool warned = false;
    if (!warned) {
        eng::Log::error("PrefsUtility: no engine is running; preferences are kept in memory only");
        warned = true;
    }
    return memoryOnly;
}

void PrefsUtility::SetStore(eng::PrefStore* store) { gStore = store; }

bool PrefsUtility::Flush() { return Store().flush(); }

void PrefsUtility::Save(const std::string& key, std::int32_t value) { Store().setInt(key, value); }
void PrefsUtility::Save(const std::string& key, float value) { Store().setFloat(key, value); }
void PrefsUtility::Save(const std::string& key, const std::string& value) { Store().setString(key, value); }
void PrefsUtility::Save(const std::string& key, const Decimal128& value) {
    Store().setString(key, value.toString());
}
void PrefsUtility::Save(const std::string& key, const DotNetDate& value) {
    Store().setString(key, value.toBinaryText());
}
void PrefsUtility::Save(const std::string& key, bool value) {
    // The key is passed along because the text for true is made from it: under "is_first_clear",
    // true is stored as "is_first_clear" and false as "".
    Store().setString(key, boolToText(value, key));
}

void PrefsUtility::SaveList(const std::string& key, const std::vector<std::int32_t>& list) {
    Store().setString(key, Serialize(list));
}
void PrefsUtility::SaveList(const std::string& key, const std::vector<std::string>& list) {
    Store().setString(key, Serialize(list));
}
void PrefsUtility::SaveDict(const std::string& key, const StringIntDictionary& dict) {
    Store().setString(key, Serialize(dict));
}

// Another slot kind gives the default unlogged: counters are read every frame.
std::int32_t PrefsUtility::Load(const std::string& key, std::int32_t defaultValue) {
    const eng::PrefStore& store = Store();
    return store.hasKey(key) ? store.getInt(key, defaultValue) : defaultValue;
}

float PrefsUtility::Load(const std::string& key, float defaultValue) {
    const eng::PrefStore& store = Store();
    return store.hasKey(key) ? store.getFloat(key, defaultValue) : defaultValue;
}

std::string PrefsUtility::Load(const std::string& key, const std::string& defaultValue) {
    const eng::PrefStore& store = Store();
    if (!store.hasKey(key)) return defaultValue;
    std::string text, error;
    // Unlike the int and float loads, a value of another kind is logged here before the default is
    // returned.
    if (!storedText(store, key, text, error)) {
        logUnreadable(key, error);
        return defaultValue;
    }
    return text;
}

// The template is defined in this source file, so only code here can instantiate it.
template <class T, class Parse>
T PrefsUtility::loadParsed(const std::string& key, const T& defaultValue, Parse parse) {
    const eng::PrefStore& store = Store();
    if (!store.hasKey(key)) return defaultValue;
    std::string text, error;
    std::optional<T> value;
    // A wrong slot kind skips the parser and leaves value empty, so both kinds of failure meet in
    // the one check below, with error holding the cause.
    if (storedText(store, key, text, error)) value = parse(text, error);
    if (!value) {
        logUnreadable(key, error);
        return defaultValue;
    }
    return *value;
}

Decimal128 PrefsUtility::Load(const std::string& key, const Decimal128& defaultValue) {
    return loadParsed(key, defaultValue, [](const std::string& text, std::string& error) {
        return Decimal128::parse(text, error);
    });
}

DotNetDate PrefsUtility::Load(const std::string& key, const DotNetDate& defaultValue) {
    return loadParsed(key, defaultValue, [](const std::string& text, std::string& error) {
        return DotNetDate::fromBinaryText(text, error);
    });
}

// Does not use loadParsed, because boolFromText has no failure to report: any stored text counts
// as a flag, and only another slot kind gives the default.
bool PrefsUtility::Load(const std::string& key, bool defaultValue) {
    const eng::PrefStore& store = Store();
    if (!store.hasKey(key)) return defaultValue;
    std::string text, error;
    if (!storedText(store, key, text, error)) {
        logUnreadable(key, error);
        return defaultValue;
    }
    return boolFromText(text);
}

StringIntDictionary PrefsUtility::LoadDict(const std::string& key) {
    StringIntDictionary out;
    std::string error;
    // On failure tryLoad has left the dictionary empty, so the default named in the log is an
    // empty table.
    if (!TryLoadDict(key, out, error)) logUnreadable(key, error);
    return out;
}

bool PrefsUtility::TryLoadList(const std::string& key, std::vector<std::int32_t>& out, std::string& error) {
    // Names the specialisation outright, since the template argument of Deserialize cannot be
    // deduced from its parameters.
    return tryLoad(key, out, error, Deserialize<std::vector<std::int32_t>>);
}

bool PrefsUtility::TryLoadList(const std::string& key, std::vector<std::string>& out, std::string& error) {
    return tryLoad(key, out, error, Deserialize<std::vector<std::string>>);
}

bool PrefsUtility::TryLoadDict(const std::string& key, StringIntDictionary& out, std::string& error) {
    return tryLoad(key, out, error, Deserialize<StringIntDictionary>);
}

std::string PrefsUtility::Serialize(const StringIntDictionary& value) { return encodeDictionaryText(value); }
std::string PrefsUtility::Serialize(const std::vector<std::int32_t>& value) {
    return encodeIntListText(value);
}
std::string PrefsUtility::Serialize(const std::vector<std::string>& value) {
    return encodeStringListText(value);
}

// The general template has no body, so a new stored type needs its own specialisation. It must
// also be declared in the header, because the TryLoad functions above use these before their
// definitions.
template <>
std::optional<StringIntDictionary> PrefsUtility::Deserialize<StringIntDictionary>(std::string_view text,
                                                                                  std::string& error) {
    return decodeDictionaryText(text, error);
}

template <>
std::optional<std::vector<std::int32_t>> PrefsUtility::Deserialize<std::vector<std::int32_t>>(
    std::string_view text, std::string& error) {
    return decodeIntListText(text, error);
}

template <>
std::optional<std::vector<std::string>> PrefsUtility::Deserialize<std::vector<std::string>>(
    std::string_view text, std::string& error) {
    return decodeStringListText(text, error);
}

void PrefsUtility::logUnreadable(const std::string& key, const std::string& error) {
    eng::Log::error("\"" + key + "\": the stored value cannot be read (" + error + "); using the default");
}

}  // namespace st
