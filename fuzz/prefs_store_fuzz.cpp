// libFuzzer target for the preference store's file (prefs.dat), read as at start-up. Each input is tried
// twice: as the whole file, and as a file's body with its checksum added, so that mutations get past the
// checksum into the entries. A refused file must be moved aside whole; a taken one must dump as valid
// JSON, decode where the game encodes, and save and load again to the same store.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/prefs/pref_store.h"
#include "engine/prefs/pref_transfer.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/pref_compare.h"
#include "game/data/user/stored_values.h"

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void tryFile(const fuzz::ScratchDir& scratch, const std::string& bytes) {
    scratch.empty();
    std::filesystem::path file = scratch.write("prefs.dat", bytes);
    eng::PrefStore store(file);
    if (!store.load()) {
        fuzz::check(store.keys().empty(), "a refused file gives an empty store");
        fuzz::check(!std::filesystem::exists(file), "a refused file is moved aside");
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
            fuzz::check(readAll(entry.path()) == bytes, "a refused file is kept whole");
            aside++;
        }
        fuzz::check(aside == 1, "one copy is kept");
        return;
    }

    nlohmann::json dump = eng::dumpPrefs(store);
    try {
        (void)dump.dump(2);
    } catch (const nlohmann::json::exception&) {
        fuzz::check(false, "a dump is valid UTF-8");
    }
    eng::addDecodedValues(dump, store, st::decodeStoredValue);
    (void)dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);

    store.setInt("fuzz.written", 1);  // a change, so the store writes
    fuzz::check(store.flush(), "a taken store saves");
    eng::PrefStore again(file);
    fuzz::check(again.load(), "what the store saves it loads");
    fuzz::check(fuzz::sameStore(store, again), "the same store loads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    static fuzz::ScratchDir scratch;
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    tryFile(scratch, bytes);

    std::uint32_t crc = fuzz::crc32(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    tryFile(scratch, bytes);
    return 0;
}
