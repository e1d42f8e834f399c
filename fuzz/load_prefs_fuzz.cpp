// libFuzzer target for the --load-prefs file: the dump parser and the restore into a scratch store, with
// the game's encoder for "decoded" values, as the runner does before it touches the real store. What
// restores must dump again as valid JSON, restore from that dump to the same store, and decode again.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/pref_store.h"
#include "engine/prefs/pref_transfer.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/pref_compare.h"
#include "game/data/user/stored_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);

    nlohmann::json dump;
    std::string error;
    if (!eng::parsePrefDump(text, dump, error)) return 0;
    eng::PrefStore restored;
    if (!eng::restorePrefs(dump, restored, st::encodeStoredValue, error)) {
        fuzz::check(error.starts_with("key \"") || error.starts_with("expected"), "a refusal names its key");
        return 0;
    }

    // What the game encoded it must read back.
    for (const auto& [name, entry] : dump.items()) {
        if (!entry.contains("decoded") || entry.contains("raw") || entry.contains("keyHex")) continue;
        std::string decodeError;
        nlohmann::json decoded = st::decodeStoredValue(restored, name, decodeError);
        fuzz::check(!decoded.is_null() && decodeError.empty(), "an encoded value decodes");
    }

    // --dump-prefs of the result: always valid JSON, and it restores to the same store.
    nlohmann::json again = eng::dumpPrefs(restored);
    std::string againText;
    try {
        againText = again.dump(2);
    } catch (const nlohmann::json::exception&) {
        fuzz::check(false, "a dump is valid UTF-8");
    }
    eng::addDecodedValues(again, restored, st::decodeStoredValue);
    (void)again.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);

    nlohmann::json reparsed;
    fuzz::check(eng::parsePrefDump(againText, reparsed, error), "a dump parses");
    eng::PrefStore roundTrip;
    fuzz::check(eng::restorePrefs(reparsed, roundTrip, nullptr, error), "a dump restores");
    fuzz::check(fuzz::sameStore(restored, roundTrip), "a dump restores to the same store");
    return 0;
}
