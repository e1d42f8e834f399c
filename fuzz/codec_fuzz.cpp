// libFuzzer target for the stored-value codecs. Each input is tried as Base64 text, as a raw stream (of a
// table or a list), and as date and decimal text; whatever one accepts must survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/data/codec/base64.h"
#include "game/data/codec/decimal128.h"
#include "game/data/codec/dictionary_codec.h"
#include "game/data/codec/dotnet_date.h"
#include "game/data/codec/list_codec.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void tryStream(std::span<const std::uint8_t> bytes) {
    std::string error;
    auto table = st::readDictionaryStream(bytes, error);
    if (!table) {
        check(!error.empty());
        return;
    }
    // Our own writing of what we read must read back to the same table.
    auto again = st::readDictionaryStream(st::writeDictionaryStream(*table), error);
    check(again && again->entries() == table->entries() && again->version() == table->version() &&
          again->bucketCount() == table->bucketCount());
}

void tryLists(std::span<const std::uint8_t> bytes) {
    std::string error;
    if (auto ints = st::readIntListStream(bytes, error)) {
        auto again = st::readIntListStream(st::writeIntListStream(*ints), error);
        check(again && *again == *ints);
    }
    if (auto texts = st::readStringListStream(bytes, error)) {
        auto again = st::readStringListStream(st::writeStringListStream(*texts), error);
        check(again && *again == *texts);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;

    tryStream(bytes);
    tryLists(bytes);
    if (auto decoded = st::decodeBase64(text, error)) {
        check(st::encodeBase64(*decoded) == text);  // only canonical text decodes
        tryStream(*decoded);
        tryLists(*decoded);
    }

    if (auto binary = st::parseInt64Text(text, error)) {
        if (auto date = st::DotNetDate::fromBinary(*binary, error)) {
            check(date->ticks >= 0 && date->ticks <= st::DotNetDate::kMaxTicks);
            // Only a local date is converted; the others keep their bits.
            check(date->kind == st::DotNetDate::Kind::Local || date->toBinary() == *binary);
            (void)date->toBinary();
            (void)date->toIsoText();
        }
    }
    if (auto date = st::DotNetDate::fromIsoText(text, error)) (void)date->toBinary();

    if (auto d = st::Decimal128::parse(text, ".", error)) {
        auto back = st::Decimal128::parse(d->toString("."), ".", error);
        check(back && back->lo == d->lo && back->mid == d->mid && back->hi == d->hi &&
              back->scale == d->scale);
    }
    return 0;
}
