/*
 * Translates the encoded texts in the preference store to readable JSON and back. Both directions
 * first ask encodingOf which form the key has, then decode or encode a flag, a date or a score
 * table with the codecs. Encoding checks the JSON completely before it touches the store, so a
 * refused value leaves the old one in place. Nothing is flushed here. UserData keeps some of these
 * values in memory, so after a change it needs ResetState, or its next Save may write the old
 * value back.
 */
#include "game/data/user/stored_values.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "engine/prefs/pref_store.h"
#include "game/data/codec/bool_text.h"
#include "game/data/codec/dictionary_codec.h"
#include "game/data/codec/dotnet_date.h"
#include "game/data/user/user_data.h"

namespace st {

namespace {

using nlohmann::json;

// Flags in the string slot: UserData's mute setting and the one-time markers of the play, tutorial and
// result screens.
constexpr std::array<std::string_view, 7> kFlagKeys = {
    UserData::IS_MUTE_KEY, "is_first_time_tutorial", "is_first_time_tutorial_30", "is_first_time_tutorial_60",
    "is_result_tutorial",  "is_first_clear",         "is_get_new_char",
};

enum class Encoding { None, Flag, Date, Table };

// A key missing from these comparisons is treated as not encoded, so a new encoded value needs an
// entry here to be inspected or loaded.
Encoding encodingOf(std::string_view key) {
    if (std::find(kFlagKeys.begin(), kFlagKeys.end(), key) != kFlagKeys.end()) return Encoding::Flag;
    if (key == UserData::TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY) return Encoding::Date;
    if (key == UserData::HIGH_SCORE_KEY) return Encoding::Table;
    return Encoding::None;
}

// These names must match the ones dateFromJson accepts, or a decoded date could not be encoded
// again.
const char* kindName(DotNetDate::Kind kind) {
    switch (kind) {
        case DotNetDate::Kind::Unspecified: return "unspecified";
        case DotNetDate::Kind::Utc: return "utc";
        case DotNetDate::Kind::Local: return "local";
    }
    return "";
}

bool dateFromJson(const json& decoded, DotNetDate& out, std::string& error) {
    // The size limit refuses unknown members: "iso" with a misspelt "knd" has two members where
    // one is allowed.
    if (!decoded.is_object() || !decoded.contains("iso") || !decoded["iso"].is_string() ||
        decoded.size() > (decoded.contains("kind") ? 2u : 1u)) {
        error = "\"decoded\" must be {\"iso\": \"2000-01-01T16:32:00+09:00\", \"kind\": \"local\"}";
        return false;
    }
    std::string iso = decoded["iso"].get<std::string>();
    std::optional<DotNetDate> date = DotNetDate::fromIsoText(iso, error);
    if (!date) return false;
    if (decoded.contains("kind")) {
        const json& kind = decoded["kind"];
        // A kind that is not a string differs from all three texts and is refused here too.
        if (kind != "unspecified" && kind != "utc" && kind != "local") {
            error = "\"kind\" must be \"unspecified\", \"utc\" or \"local\"";
            return false;
        }
        // A time without zone may be given any kind: its clock reading is kept.
        if (date->kind == DotNetDate::Kind::Unspecified) {
            date->kind = kind == "utc"     ? DotNetDate::Kind::Utc
                         : kind == "local" ? DotNetDate::Kind::Local
                                           : DotNetDate::Kind::Unspecified;
        } else if (kind != kindName(date->kind)) {
            // For example, a time with "+09:00" is local, so giving it the kind "utc" ends here.
            error = "\"" + iso + "\" is a " + kindName(date->kind) + " time, not " + kind.dump();
            return false;
        }
    }
    out = *date;
    return true;
}

bool tableFromJson(const json& decoded, StringIntDictionary& out, std::string& error) {
    if (!decoded.is_array()) {
        error = "\"decoded\" must be a list of [key, score] pairs";
        return false;
    }
    // Pairs go in one by one, so after a failure out holds those before the bad one and must be
    // dropped.
    for (std::size_t i = 0; i < decoded.size(); i++) {
        const json& pair = decoded[i];
        std::string at = "pair " + std::to_string(i) + " ";
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_number_integer()) {
            error = at + "must be [text, whole number]";
            return false;
        }
        // An unsigned number above INT64_MAX is capped first, because converting it would wrap:
        // 18446744073709551615 would turn into -1 and pass the range check below.
        std::int64_t value = pair[1].is_number_unsigned() && pair[1].get<std::uint64_t>() > INT64_MAX
                                 ? std::numeric_limits<std::int64_t>::max()
                                 : pair[1].get<std::int64_t>();
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            error = at + "has a score that does not fit a 32-bit int";
            return false;
        }
        std::string key = pair[0].get<std::string>();
        // Two scores for one key leave no way to tell which is meant, so the list is refused.
        if (out.contains(key)) {
            error = at + "repeats the key \"" + key + "\"";
            return false;
        }
        out.set(key, static_cast<std::int32_t>(value));
    }
    return true;
}

}  // namespace

json decodeStoredValue(const eng::PrefStore& store, const std::string& key, std::string& error) {
    Encoding encoding = encodingOf(key);
    // A missing key has no kind, so it also gives null. The error stays untouched, which tells the
    // caller that there was nothing to decode.
    if (encoding == Encoding::None || store.kindOf(key) != eng::PrefKind::String) return nullptr;
    std::string text = store.getString(key);
    switch (encoding) {
        case Encoding::None: break;
        case Encoding::Flag: return boolFromText(text);
        case Encoding::Date: {
            std::optional<DotNetDate> date = DotNetDate::fromBinaryText(text, error);
            if (!date) return nullptr;
            return {{"iso", date->toIsoText()}, {"kind", kindName(date->kind)}};
        }
        case Encoding::Table: {
            std::optional<StringIntDictionary> table = decodeDictionaryText(text, error);
            if (!table) return nullptr;
            // Starting from an array keeps an empty table as [], not null, which would mean
            // nothing is encoded here.
            json pairs = json::array();
            for (const auto& entry : table->entries()) pairs.push_back(json::array({entry.key, entry.value}));
            return pairs;
        }
    }
    return nullptr;
}

bool encodeStoredValue(eng::PrefStore& store, const std::string& key, const json& decoded,
                       std::string& error) {
    switch (encodingOf(key)) {
        case Encoding::None:
            error = "the game keeps no encoded value under this key; give \"slot\" and \"raw\"";
            return false;
        case Encoding::Flag:
            if (!decoded.is_boolean()) {
                error = "\"decoded\" must be true or false";
                return false;
            }
            store.setString(key, boolToText(decoded.get<bool>(), key));
            return true;
        case Encoding::Date: {
            DotNetDate date;
            if (!dateFromJson(decoded, date, error)) return false;
            store.setString(key, date.toBinaryText());
            return true;
        }
        case Encoding::Table: {
            StringIntDictionary table;
            if (!tableFromJson(decoded, table, error)) return false;
            store.setString(key, encodeDictionaryText(table));
            return true;
        }
    }
    return false;
}

}  // namespace st
