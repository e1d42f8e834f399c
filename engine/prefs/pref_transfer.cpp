/*
 * Rebuilds stored values from the JSON form of a store, and adds to that form what the game makes
 * of them. Dump text goes through parsePrefDump first; restorePrefs then walks the entries,
 * settles each real key, and stores either the exact value through restoreRaw or the "decoded" one
 * through the caller's encoder. Entries are stored as they are reached, so a fault leaves the
 * earlier ones in the target. copyPrefs can then carry a completely restored scratch store over to
 * another one.
 */
#include "engine/prefs/pref_transfer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <set>

#include "engine/core/json_scan.h"

namespace eng {

namespace {

using nlohmann::json;

// A dump is a flat table; this is far more than any entry needs.
constexpr int kMaxDumpDepth = 64;

// Takes digits of either case in pairs: "4a6F" gives the two bytes 0x4a 0x6f. An odd length or any
// other character fails the whole text. Empty text succeeds with an empty string, so callers must
// test the optional and not the string.
std::optional<std::string> fromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

// The float of "bits": "0x7fc00000".
std::optional<float> fromBits(const json& bits) {
    if (!bits.is_string()) return std::nullopt;
    const std::string& s = bits.get_ref<const std::string&>();
    // Ten characters are "0x" and eight digits, so fromHex yields exactly the four bytes that fill
    // the 32-bit number below.
    if (s.size() != 10 || s.rfind("0x", 0) != 0) return std::nullopt;
    std::optional<std::string> bytes = fromHex(s.substr(2));
    if (!bytes) return std::nullopt;
    std::uint32_t u = 0;
    // The first pair is the highest byte on every platform: 7f c0 00 00 becomes 0x7fc00000.
    // Without the unsigned char cast, a byte such as 0xc0 could be sign-extended and overwrite the
    // bits gathered before it.
    for (char c : *bytes) u = (u << 8) | static_cast<unsigned char>(c);
    float f;
    // Copying the bits keeps a NaN's payload, which a numeric conversion would not carry over.
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The caller must have checked that `entry` is an object with "raw", since indexing a const json
// by an absent key is undefined. The value is stored only after its checks have passed, so a fault
// leaves this key as it was in `into`.
bool restoreRaw(const std::string& key, const json& entry, PrefStore& into, std::string& fault) {
    if (!entry.contains("slot") || !entry["slot"].is_string()) {
        fault = "\"raw\" needs \"slot\": \"int\", \"float\" or \"string\"";
        return false;
    }
    const std::string& slot = entry["slot"].get_ref<const std::string&>();
    const json& raw = entry["raw"];
    if (slot == "int") {
        if (!raw.is_number_integer()) {
            fault = "\"raw\" must be a whole number";
            return false;
        }
        // Each number is compared in the signedness it was parsed with. Read as signed,
        // 18446744073709551615 would turn into -1 and pass; as unsigned it is refused, as is
        // 2147483648, one above the limit.
        bool fits = raw.is_number_unsigned()
                        ? raw.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                        : raw.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                              raw.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) {
            fault = "\"raw\" " + raw.dump() + " does not fit a 32-bit int";
            return false;
        }
        into.setInt(key, static_cast<std::int32_t>(raw.get<std::int64_t>()));
        return true;
    }
    if (slot == "float") {
        if (entry.contains("bits")) {
            std::optional<float> f = fromBits(entry["bits"]);
            // Null is required beside "bits" so that an entry cannot give two different values for
            // one float.
            if (!f || !raw.is_null()) {
                fault = "\"bits\" must be \"0x\" and 8 hex digits, with \"raw\": null";
                return false;
            }
            into.setFloat(key, *f);
            return true;
        }
        if (!raw.is_number()) {
            fault = "\"raw\" must be a number (or null with \"bits\")";
            return false;
        }
        // Beyond the float range the value would be stored as an infinity the file never held.
        if (double d = raw.get<double>();
            !std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
            fault = "\"raw\" " + raw.dump() +
                    " does not fit a 32-bit float (an infinity is given as \"raw\": null with \"bits\")";
            return false;
        }
        into.setFloat(key, static_cast<float>(raw.get<double>()));
        return true;
    }
    if (slot == "string") {
        // The hex wins over "raw", which is not looked at here: for such a string it shows U+FFFD
        // in place of the bad bytes.
        if (entry.contains("rawHex")) {
            std::optional<std::string> bytes =
                entry["rawHex"].is_string() ? fromHex(entry["rawHex"].get<std::string>()) : std::nullopt;
            if (!bytes) {
                fault = "\"rawHex\" must be hex digits in pairs";
                return false;
            }
            into.setString(key, *bytes);
            return true;
        }
        if (!raw.is_string()) {
            fault = "\"raw\" must be text";
            return false;
        }
        into.setString(key, raw.get<std::string>());
        return true;
    }
    fault = "unknown \"slot\" \"" + slot + "\"; it is \"int\", \"float\" or \"string\"";
    return false;
}

// The names must stay those restoreRaw accepts, because restorePrefs compares them with an entry's
// "slot".
const char* slotName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int: return "int";
        case PrefKind::Float: return "float";
        case PrefKind::String: return "string";
    }
    return "";
}

}  // namespace

bool parsePrefDump(const std::string& text, json& out, std::string& error) {
    error.clear();
    // Checked in a pass of its own and then parsed plainly: the callback parser would make a dump
    // of many keys quadratic.
    JsonScan scan = scanJson(text, {kMaxDumpDepth, true});
    switch (scan.fault) {
        case JsonScan::Fault::TooDeep:
            error = "values nest more than " + std::to_string(kMaxDumpDepth) + " deep";
            return false;
        case JsonScan::Fault::RepeatedKey:
            // A repeat at the top level is a store key given twice; deeper down the message names
            // the entry as well, as in key "a": member "slot" is given twice.
            error = scan.topLevel ? "key \"" + scan.key + "\": the key is given twice"
                                  : "key \"" + scan.entry + "\": member \"" + scan.key + "\" is given twice";
            return false;
        case JsonScan::Fault::None: break;
    }
    // `error` stays empty here, which is how the caller tells text that is not JSON from a dump
    // refused for a reason.
    if (!scan.malformed.empty()) return false;
    // With exceptions turned off, a parse failure comes back as a discarded value.
    out = json::parse(text, nullptr, false);
    return !out.is_discarded();
}

void addDecodedValues(json& dump, const PrefStore& store, const PrefDecoder& decode) {
    if (!decode) return;
    for (auto& [name, entry] : dump.items()) {
        // A cleaned-up key is not the stored one, and no key the game knows needs cleaning.
        if (entry.contains("keyHex") || !store.hasKey(name)) continue;
        // Fresh for each entry, so one entry's error cannot show up on the next. When the decoder
        // gives both a value and an error, the value is kept and the error dropped.
        std::string error;
        json decoded = decode(store, name, error);
        if (!decoded.is_null())
            entry["decoded"] = std::move(decoded);
        else if (!error.empty())
            entry["decodeError"] = error;
    }
}

bool restorePrefs(const json& dump, PrefStore& into, const PrefEncoder& encode, std::string& error) {
    if (!dump.is_object()) {
        error = "expected one JSON object of keys, as --dump-prefs prints";
        return false;
    }
    static const std::set<std::string> kMembers = {"slot",   "raw",     "rawHex",     "bits",
                                                   "keyHex", "decoded", "decodeError"};
    // Holds the keys after "keyHex" is decoded. An entry named "a" and another with "keyHex": "61"
    // are the same key, though their names differ and the repeat check on the text lets them
    // through.
    std::set<std::string> seen;
    for (const auto& [name, entry] : dump.items()) {
        std::string fault;
        std::string key = name;
        bool ok = true;
        if (!entry.is_object()) {
            fault = "expected an object with \"slot\" and \"raw\", or \"decoded\"";
            ok = false;
        }
        // Unknown members are refused, so a misspelt "rawHex" is reported and not silently passed
        // over.
        for (auto it = entry.begin(); ok && entry.is_object() && it != entry.end(); ++it)
            if (!kMembers.contains(it.key())) {
                fault = "unknown member \"" + it.key() + "\"";
                ok = false;
            }
        if (ok && entry.contains("keyHex")) {
            std::optional<std::string> bytes =
                entry["keyHex"].is_string() ? fromHex(entry["keyHex"].get<std::string>()) : std::nullopt;
            if (!bytes) {
                fault = "\"keyHex\" must be hex digits in pairs";
                ok = false;
            } else {
                key = *bytes;
            }
        }
        if (ok && !seen.insert(key).second) {
            fault = "the key is given twice";
            ok = false;
        }
        // "raw" wins when both are present, so editing "decoded" in a full dump changes nothing
        // unless "raw" is taken out.
        if (ok && entry.contains("raw")) {
            ok = restoreRaw(key, entry, into, fault);
        } else if (ok && entry.contains("decoded")) {
            if (!encode) {
                fault = "this build cannot encode \"decoded\" values; give \"slot\" and \"raw\"";
                ok = false;
            } else {
                ok = encode(into, key, entry["decoded"], fault);
                // An encoder may report success without storing anything. Catching that here also
                // means kindOf has a value to dereference below.
                if (ok && !into.hasKey(key)) {
                    fault = "the game stored nothing for its \"decoded\" value";
                    ok = false;
                }
            }
            // Beside "decoded" the slot is optional, but when given it must agree with the kind
            // the encoder chose.
            if (ok && entry.contains("slot") && entry["slot"] != slotName(*into.kindOf(key))) {
                fault = std::string("\"slot\" ") + entry["slot"].dump() +
                        " does not match the encoded value's \"" + slotName(*into.kindOf(key)) + "\"";
                ok = false;
            }
        } else if (ok) {
            fault = "needs \"slot\" and \"raw\", or \"decoded\"";
            ok = false;
        }
        if (!ok) {
            // Uses the name as the dump spells it, not the decoded key, so the entry can be found
            // in the text and raw bytes stay out of the message.
            error = "key \"" + name + "\": " + fault;
            return false;
        }
    }
    return true;
}

// The two must be different stores: `to` is emptied before `from` is read. Emptying it first drops
// the keys that `from` does not have.
void copyPrefs(const PrefStore& from, PrefStore& to) {
    to.deleteAll();
    for (const std::string& key : from.keys()) {
        // The getter has to match the kind, since a getter for another kind would return its
        // default and lose the value.
        switch (*from.kindOf(key)) {
            case PrefKind::Int: to.setInt(key, from.getInt(key)); break;
            case PrefKind::Float: to.setFloat(key, from.getFloat(key)); break;
            case PrefKind::String: to.setString(key, from.getString(key)); break;
        }
    }
}

}  // namespace eng
