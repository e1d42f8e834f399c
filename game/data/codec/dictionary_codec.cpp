/*
 * Turns a StringIntDictionary into the runtime's binary stream and its Base64 text, and reads both
 * back. Writing emits a fixed run of records: header, dictionary, comparer, pair array, end, then
 * zero fill. Reading lets nrbf::readStream build an object graph, checks it from the root down to
 * each pair, and hands the collected entries to StringIntDictionary::restore. The object ids tie
 * the records together, so a reference and the record it points to must use the same number.
 */
#include "game/data/codec/dictionary_codec.h"

#include "game/data/codec/base64.h"
#include "game/data/codec/nrbf_reader.h"
#include "game/data/codec/nrbf_type_name.h"

namespace st {

namespace {

// The runtime's own names, with the assembly it files them under.
constexpr std::string_view kDictionaryType =
    "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kComparerType =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kPairType =
    "System.Collections.Generic.KeyValuePair`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kPairArraySuffix = "[]";

// Reading compares with these short names after plainTypeName, whereas writing uses the long ones
// above.
constexpr std::string_view kPlainDictionary =
    "System.Collections.Generic.Dictionary`2[System.String,System.Int32]";
constexpr std::string_view kPlainPair =
    "System.Collections.Generic.KeyValuePair`2[System.String,System.Int32]";

// The runtime's stream writer numbers objects in the order it meets them and gives value types
// (the pairs) negative numbers.
constexpr std::int32_t kDictionaryId = 1;
// These ids are written twice, once as a reference inside the dictionary record and once at the
// head of the object's own record.
constexpr std::int32_t kComparerId = 2;
constexpr std::int32_t kPairArrayId = 3;

class ByteWriter {
public:
    void byte(std::uint8_t b) { out_.push_back(b); }
    // Low byte first on every platform: 4 is written as 04 00 00 00.
    void int32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; i++) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // The length counts bytes, not characters, and goes out in groups of seven bits, lowest first,
    // with the top bit set while more follow. A length of 300 becomes AC 02.
    void string(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // Runs at least once, so an empty string still writes its length byte 0.
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            out_.push_back(n ? (b | 0x80) : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t>& bytes() { return out_; }

private:
    std::vector<std::uint8_t> out_;
};

// Gives null for an absent member as well as for one that is not a reference, so callers need just
// one test.
const nrbf::Object* referenced(const nrbf::Graph& graph, const nrbf::Value* v) {
    if (!v || v->kind != nrbf::Value::Kind::Reference) return nullptr;
    return graph.find(v->id);
}

bool readPairs(const nrbf::Graph& graph, const nrbf::Value* member,
               std::vector<StringIntDictionary::Entry>& out, std::string& error) {
    // Absent pairs are valid and leave `out` empty; the writer omits the member for a table
    // without buckets.
    if (!member || member->kind == nrbf::Value::Kind::Null) return true;
    const nrbf::Object* array = referenced(graph, member);
    if (!array || array->kind != nrbf::Object::Kind::Array)
        return nrbf::fail(error, "KeyValuePairs is not an array");
    out.reserve(array->values.size());
    for (std::size_t i = 0; i < array->values.size(); i++) {
        const nrbf::Object* pair = referenced(graph, &array->values[i]);
        // Names the entry in the messages below, counting from 0.
        std::string at = "entry " + std::to_string(i) + " ";
        if (!pair || pair->kind != nrbf::Object::Kind::Class ||
            nrbf::plainTypeName(pair->shape->name) != kPlainPair) {
            return nrbf::fail(error, at + "is not a KeyValuePair<string,int>");
        }
        const nrbf::Object* key = referenced(graph, pair->member("key"));
        if (!key || key->kind != nrbf::Object::Kind::String) return nrbf::fail(error, at + "has no key text");
        const nrbf::Value* value = pair->member("value");
        // A missing value and one that is not an int both end up empty here and share one message.
        std::optional<std::int32_t> number = value ? value->asInt32() : std::nullopt;
        if (!number) return nrbf::fail(error, at + "has no int value");
        out.push_back({key->text, *number});
    }
    return true;
}

}  // namespace

namespace {

std::optional<StringIntDictionary> readDictionary(std::span<const std::uint8_t> bytes, std::string& error) {
    std::optional<nrbf::Graph> graph = nrbf::readStream(bytes, error);
    if (!graph) return std::nullopt;
    const nrbf::Object* root = graph->find(graph->rootId);
    if (root->kind != nrbf::Object::Kind::Class) {
        error = std::string("the stream holds ") +
                (root->kind == nrbf::Object::Kind::Array ? "an array" : "a string") +
                ", not a Dictionary<string,int>";
        return std::nullopt;
    }
    std::string type = nrbf::plainTypeName(root->shape->name);
    if (type != kPlainDictionary) {
        error = "the stream holds " + type + ", not a Dictionary<string,int>";
        return std::nullopt;
    }
    // Both numbers are needed to rebuild the table: HashSize carries the bucket count, not the
    // number of entries.
    const nrbf::Value* version = root->member("Version");
    const nrbf::Value* hashSize = root->member("HashSize");
    if (!version || !version->asInt32() || !hashSize || !hashSize->asInt32()) {
        error = "the table has no int Version or HashSize";
        return std::nullopt;
    }
    std::vector<StringIntDictionary::Entry> pairs;
    if (!readPairs(*graph, root->member("KeyValuePairs"), pairs, error)) return std::nullopt;
    // Entries are passed in stream order. restore may still refuse them, so its result is returned
    // as it is.
    return StringIntDictionary::restore(*version->asInt32(), *hashSize->asInt32(), pairs, error);
}

}  // namespace

std::optional<StringIntDictionary> readDictionaryStream(std::span<const std::uint8_t> bytes,
                                                        std::string& error) {
    return nrbf::readWithoutThrowing(error, [&] { return readDictionary(bytes, error); });
}

std::vector<std::uint8_t> writeDictionaryStream(const StringIntDictionary& table) {
    ByteWriter w;
    w.byte(0);  // header: root object 1, no header object, version 1.0
    w.int32(kDictionaryId);
    w.int32(-1);
    w.int32(1);
    w.int32(0);

    // The runtime leaves the pairs out of a table that has never held a key.
    bool hasPairs = table.bucketCount() != 0;
    // From here to the values, the member count, names, type codes and type details must agree in
    // number and order; that is why each of them depends on hasPairs.
    w.byte(4);  // a system class with member types
    w.int32(kDictionaryId);
    w.string(kDictionaryType);
    w.int32(hasPairs ? 4 : 3);
    w.string("Version");
    w.string("Comparer");
    w.string("HashSize");
    if (hasPairs) w.string("KeyValuePairs");
    // One code per member comes first, in the order of the names; the details that some codes call
    // for follow after all the codes.
    w.byte(0);  // primitive
    w.byte(3);  // system class
    w.byte(0);
    if (hasPairs) w.byte(3);
    w.byte(8);  // int32
    w.string(kComparerType);
    w.byte(8);
    if (hasPairs) w.string(std::string(kPairType).append(kPairArraySuffix));
    // The values follow in the order of the names: Version, Comparer, HashSize and, if present,
    // KeyValuePairs.
    w.int32(table.version());
    w.byte(9);  // reference
    w.int32(kComparerId);
    w.int32(table.bucketCount());
    if (hasPairs) {
        w.byte(9);
        w.int32(kPairArrayId);
    }

    w.byte(4);  // the comparer: a class without members
    w.int32(kComparerId);
    w.string(kComparerType);
    w.int32(0);

    if (hasPairs) {
        std::vector<StringIntDictionary::Entry> entries = table.entries();
        w.byte(7);  // an array of one dimension of a system class
        w.int32(kPairArrayId);
        w.byte(0);
        w.int32(1);
        // May be 0: hasPairs looks at the buckets, so a table that has buckets but no entries
        // still writes an array.
        w.int32(static_cast<std::int32_t>(entries.size()));
        w.byte(3);
        w.string(kPairType);
        for (std::size_t i = 0; i < entries.size(); i++) {
            // Each pair uses two numbers, a negative one for itself and the next positive one for
            // its key: -4 and 5, then -6 and 7.
            auto pairId = -static_cast<std::int32_t>(kPairArrayId + 1 + 2 * i);
            // The first pair describes the class in full; later pairs just point back to it.
            if (i == 0) {
                w.byte(4);
                w.int32(pairId);
                w.string(kPairType);
                w.int32(2);
                w.string("key");
                w.string("value");
                w.byte(1);  // string
                w.byte(0);  // primitive
                w.byte(8);
            } else {
                w.byte(1);  // same class as the first pair
                w.int32(pairId);
                // This is -4, the id given to the first pair, whose record holds the member names
                // and types.
                w.int32(-(kPairArrayId + 1));
            }
            w.byte(6);  // the key as a string object
            // For pair -4 this is 4 + 1 = 5.
            w.int32(-pairId + 1);
            w.string(entries[i].key);
            w.int32(entries[i].value);
        }
    }
    w.byte(11);  // end

    // The memory buffer's capacity: at least 256, doubled whenever a write would overflow it.
    std::vector<std::uint8_t>& bytes = w.bytes();
    // A stream of 300 bytes gets 512, and one of exactly 256 stays at 256.
    std::size_t capacity = 256;
    while (capacity < bytes.size()) capacity *= 2;
    // The zero fill is part of the stored form, so it is encoded too: 256 bytes always give 344
    // characters of Base64.
    bytes.resize(capacity, 0);
    // `bytes` is a reference into the writer, so without the move the whole buffer would be
    // copied.
    return std::move(bytes);
}

std::optional<StringIntDictionary> decodeDictionaryText(std::string_view text, std::string& error) {
    // The length is checked before any decoding work or allocation for the bytes.
    if (!nrbf::checkStoredTextLength(text, error)) return std::nullopt;
    return nrbf::readWithoutThrowing(error, [&]() -> std::optional<StringIntDictionary> {
        std::optional<std::vector<std::uint8_t>> bytes = decodeBase64(text, error);
        if (!bytes) return std::nullopt;
        // Calls the inner reader directly, since this lambda already runs under
        // readWithoutThrowing.
        return readDictionary(*bytes, error);
    });
}

std::string encodeDictionaryText(const StringIntDictionary& table) {
    return encodeBase64(writeDictionaryStream(table));
}

}  // namespace st
