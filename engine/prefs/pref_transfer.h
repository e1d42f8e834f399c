#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/pref_store.h"

// The save inspector's two directions over the dumpPrefs form: what the game makes of each stored value,
// and a store rebuilt from the form.
namespace eng {

/// What the value under `key` means to the game, or null when the game keeps nothing encoded there;
/// null with `error` set when it should decode but does not.
using PrefDecoder =
    std::function<nlohmann::json(const PrefStore& store, const std::string& key, std::string& error)>;
/// Stores `decoded` under `key` as the game encodes it; false with `error` when the game has no encoding
/// for the key or the value does not fit it.
using PrefEncoder = std::function<bool(PrefStore& store, const std::string& key,
                                       const nlohmann::json& decoded, std::string& error)>;

/// Parses the text of a dump for restorePrefs. Stricter than plain JSON, which lets a repeated key
/// silently replace the first: false, with `error` naming the key, when an object repeats a key or
/// values nest more than 64 deep; false with `error` empty when the text is not JSON at all.
bool parsePrefDump(const std::string& text, nlohmann::json& out, std::string& error);

/// Adds "decoded" (or "decodeError") to the entries of a dumpPrefs result.
void addDecodedValues(nlohmann::json& dump, const PrefStore& store, const PrefDecoder& decode);

/// Sets every key of a dump (as dumpPrefs writes it, "decoded" optional) in `into`: from "raw" ("rawHex",
/// "bits" and "keyHex" give exact bytes), or, where only "decoded" is given, through `encode`. Stops at the
/// first fault with `error` naming the key; `into` may then hold part of the dump, so fill a scratch store.
bool restorePrefs(const nlohmann::json& dump, PrefStore& into, const PrefEncoder& encode, std::string& error);

/// Replaces the contents of `to` with those of `from`.
void copyPrefs(const PrefStore& from, PrefStore& to);

}  // namespace eng
