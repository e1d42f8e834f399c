/*
 * Writes integer and string lists as the runtime's serialized List<T> streams and reads them back,
 * as raw bytes or as Base64 text. Writing sends a common header, then an array record sized to the
 * list's capacity, through a buffer that imitates the runtime's growth, because the zero padding
 * at the end depends on the size of each write. Reading parses the stream into an object graph,
 * checks the root's type and count, and copies the counted elements out. The first failure ends a
 * read with an error message and no list.
 */
#include "game/data/codec/list_codec.h"

#include <algorithm>

#include "game/data/codec/base64.h"
#include "game/data/codec/nrbf_reader.h"
#include "game/data/codec/nrbf_type_name.h"

namespace st {

namespace {

constexpr std::string_view kAssembly =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The reader compares against these forms, which carry no assembly part and a single pair of
// brackets, unlike the name that writeHeader emits.
constexpr std::string_view kPlainIntList = "System.Collections.Generic.List`1[System.Int32]";
constexpr std::string_view kPlainStringList = "System.Collections.Generic.List`1[System.String]";

// Object numbers within the stream: the list is the root, its array comes next, and string
// elements continue from 3.
constexpr std::int32_t kListId = 1;
constexpr std::int32_t kItemArrayId = 2;

// The runtime's writer copies a primitive array to the stream in blocks of this many bytes; every other
// write is a few bytes, or a piece of a string, so only these blocks can grow the buffer past doubling.
constexpr std::size_t kArrayBlock = 4096;
// Any piece no larger than the smallest buffer grows it by doubling, whatever the runtime's piece size.
constexpr std::size_t kSmallPiece = 256;

// Appends bytes and grows a capacity as the runtime's memory stream does for the same writes: to the
// largest of what is needed, 256 and twice the capacity.
class GrowingBuffer {
public:
    // Capacity changes only when the bytes no longer fit, so the split into calls matters as well
    // as the total. Going from 250 to 300 bytes doubles 256 to 512, while adding 4096 bytes to 204
    // sets it to exactly 4300.
    void write(const void* data, std::size_t n) {
        std::size_t need = out_.size() + n;
        if (need > capacity_) capacity_ = std::max({need, std::size_t{256}, capacity_ * 2});
        auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }
    void byte(std::uint8_t b) { write(&b, 1); }
    // Shifting gives low byte first on any host, and one write of four bytes keeps the field a
    // single growth step.
    void int32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        std::uint8_t le[4];
        for (int i = 0; i < 4; i++) le[i] = static_cast<std::uint8_t>(u >> (8 * i));
        write(le, 4);
    }
    // The length goes first, seven bits per byte with the low group leading and the top bit set
    // while more follow: 300 becomes 0xAC 0x02. The loop tests at its end so that an empty string
    // still gets its one zero byte.
    void string(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        std::uint8_t prefix[5];
        std::size_t len = 0;
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            prefix[len++] = n ? (b | 0x80) : b;
        } while (n);
        write(prefix, len);
        for (std::size_t at = 0; at < s.size(); at += kSmallPiece)
            write(s.data() + at, std::min(kSmallPiece, s.size() - at));
    }
    // Capacity is never below the number of bytes written, so the resize only adds zeros. The
    // buffer is moved out, which is why this can be called only on an expiring object.
    std::vector<std::uint8_t> padded() && {
        out_.resize(capacity_, 0);
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
    std::size_t capacity_ = 0;
};

// A List<T> that had n values added: its array is 0, then 4, then doubled as it fills.
std::size_t listCapacity(std::size_t n) {
    // Five values give 4, then 8; exactly four stay at 4, since the array grows only when another
    // value does not fit.
    std::size_t capacity = n == 0 ? 0 : 4;
    while (capacity < n) capacity *= 2;
    return capacity;
}

// Describes the list and gives its three member values; the array itself must follow as a separate
// record numbered kItemArrayId. Member names, their kinds, their extra type details and their
// values all have to keep the same order.
void writeHeader(GrowingBuffer& w, std::string_view elementType, bool strings, std::size_t size) {
    w.byte(0);  // header: root object 1, no header object, version 1.0
    w.int32(kListId);
    w.int32(-1);
    w.int32(1);
    w.int32(0);
    w.byte(4);  // a system class with member types
    w.int32(kListId);
    w.string("System.Collections.Generic.List`1[[" + std::string(elementType) + std::string(kAssembly) +
             "]]");
    w.int32(3);
    w.string("_items");
    w.string("_size");
    w.string("_version");
    w.byte(strings ? 6 : 7);  // string array, or primitive array
    w.byte(0);                // primitive
    w.byte(0);
    // Only the primitive array needs its element type here; a string array has no such detail, so
    // writing one would shift everything after it.
    if (!strings) w.byte(8);  // of int32
    w.byte(8);
    w.byte(8);
    w.byte(9);  // reference to the array
    w.int32(kItemArrayId);
    w.int32(static_cast<std::int32_t>(size));
    w.int32(static_cast<std::int32_t>(size));  // the version: one per addition
}

// Fills the unused tail of a string array with the shortest record for the run. Five strings in
// eight slots leave three nulls, written as 13, 3; a run of 255 still fits the one-byte count, and
// 256 needs the four-byte one.
void writeNulls(GrowingBuffer& w, std::size_t n) {
    if (n == 0) return;
    if (n == 1) {
        w.byte(10);
    } else if (n < 256) {
        w.byte(13);
        w.byte(static_cast<std::uint8_t>(n));
    } else {
        w.byte(14);
        w.int32(static_cast<std::int32_t>(n));
    }
}

// The list's class and the first `_size` elements of its array.
const nrbf::Object* listItems(const nrbf::Graph& graph, std::string_view plainType, std::string_view what,
                              std::size_t& size, std::string& error) {
    // The pointer returned at the end refers into the graph, so the caller must keep the graph
    // alive while using it.
    const nrbf::Object* root = graph.find(graph.rootId);
    if (root->kind != nrbf::Object::Kind::Class) {
        nrbf::fail(error, std::string("the stream holds ") +
                              (root->kind == nrbf::Object::Kind::Array ? "an array" : "a string") +
                              ", not a " + std::string(what));
        return nullptr;
    }
    std::string type = nrbf::plainTypeName(root->shape->name);
    if (type != plainType) {
        nrbf::fail(error, "the stream holds " + type + ", not a " + std::string(what));
        return nullptr;
    }
    const nrbf::Value* items = root->member("_items");
    const nrbf::Value* count = root->member("_size");
    // A null _items fails here too, because its kind is not Reference, and asInt32 yields nothing
    // for a count of any other primitive type.
    if (!items || items->kind != nrbf::Value::Kind::Reference || !count || !count->asInt32()) {
        nrbf::fail(error, "the list has no _items array or no int _size");
        return nullptr;
    }
    const nrbf::Object* array = graph.find(items->id);
    if (!array || array->kind != nrbf::Object::Kind::Array) {
        nrbf::fail(error, "the list's _items is not an array");
        return nullptr;
    }
    std::int32_t n = *count->asInt32();
    // A count below the array's length is normal, as the rest is spare capacity: 5 of 8 passes, 9
    // of 8 does not. This check lets the readers index up to size without testing bounds.
    if (n < 0 || static_cast<std::size_t>(n) > array->values.size()) {
        nrbf::fail(error, "the list's _size " + std::to_string(n) + " does not fit its array of " +
                              std::to_string(array->values.size()));
        return nullptr;
    }
    size = static_cast<std::size_t>(n);
    return array;
}

}  // namespace

std::vector<std::uint8_t> writeIntListStream(std::span<const std::int32_t> values) {
    GrowingBuffer w;
    std::size_t capacity = listCapacity(values.size());
    writeHeader(w, "System.Int32", false, values.size());
    w.byte(15);  // an array of one primitive type
    w.int32(kItemArrayId);
    w.int32(static_cast<std::int32_t>(capacity));
    w.byte(8);
    // Starts as zeros so that unused slots hold 0: five values fill 20 of 32 bytes.
    std::vector<std::uint8_t> data(capacity * 4, 0);
    for (std::size_t i = 0; i < values.size(); i++) {
        auto u = static_cast<std::uint32_t>(values[i]);
        for (int b = 0; b < 4; b++) data[4 * i + b] = static_cast<std::uint8_t>(u >> (8 * b));
    }
    // The block size shows in the result. For 1025 values the 8192 bytes go out as two blocks,
    // taking the capacity to 4300 and then 8600; a single write would give 8396, and the end byte
    // would then double it to 16792.
    for (std::size_t at = 0; at < data.size(); at += kArrayBlock)
        w.write(data.data() + at, std::min(kArrayBlock, data.size() - at));
    w.byte(11);  // end
    // Five values make 237 bytes, padded to 256; nine make 269, padded to 512.
    return std::move(w).padded();
}

std::vector<std::uint8_t> writeStringListStream(std::span<const std::string> values) {
    GrowingBuffer w;
    std::size_t capacity = listCapacity(values.size());
    writeHeader(w, "System.String", true, values.size());
    w.byte(17);  // an array of strings
    w.int32(kItemArrayId);
    w.int32(static_cast<std::int32_t>(capacity));
    for (std::size_t i = 0; i < values.size(); i++) {
        w.byte(6);  // a string object, numbered in the order met
        // Each element gets a fresh number, even when its text repeats an earlier one, so no back
        // references are written.
        w.int32(static_cast<std::int32_t>(kItemArrayId + 1 + i));
        w.string(values[i]);
    }
    // A full array, such as one of four strings, leaves nothing to fill and gets no null record.
    writeNulls(w, capacity - values.size());
    w.byte(11);
    return std::move(w).padded();
}

namespace {

std::optional<std::vector<std::int32_t>> readIntList(std::span<const std::uint8_t> bytes,
                                                     std::string& error) {
    std::optional<nrbf::Graph> graph = nrbf::readStream(bytes, error);
    if (!graph) return std::nullopt;
    std::size_t size = 0;
    const nrbf::Object* array = listItems(*graph, kPlainIntList, "List<int>", size, error);
    if (!array) return std::nullopt;
    std::vector<std::int32_t> out;
    out.reserve(size);
    // Stops at the list's count, so the zeros in spare slots are not returned as values.
    for (std::size_t i = 0; i < size; i++) {
        std::optional<std::int32_t> v = array->values[i].asInt32();
        if (!v) {
            nrbf::fail(error, "element " + std::to_string(i) + " is not an int");
            return std::nullopt;
        }
        out.push_back(*v);
    }
    return out;
}

std::optional<std::vector<std::string>> readStringList(std::span<const std::uint8_t> bytes,
                                                       std::string& error) {
    std::optional<nrbf::Graph> graph = nrbf::readStream(bytes, error);
    if (!graph) return std::nullopt;
    std::size_t size = 0;
    const nrbf::Object* array = listItems(*graph, kPlainStringList, "List<string>", size, error);
    if (!array) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; i++) {
        const nrbf::Value& v = array->values[i];
        // Array slots hold references, so the text is looked up by number; elements that share one
        // string object each get their own copy.
        const nrbf::Object* text = v.kind == nrbf::Value::Kind::Reference ? graph->find(v.id) : nullptr;
        if (!text || text->kind != nrbf::Object::Kind::String) {
            nrbf::fail(error, "element " + std::to_string(i) +
                                  (v.kind == nrbf::Value::Kind::Null ? " is null" : " is not a string"));
            return std::nullopt;
        }
        out.push_back(text->text);
    }
    return out;
}

// Base64 text of a stream, read by `read` (one of the two above) without letting an allocation throw.
template <class T>
std::optional<T> decodeText(std::string_view text, std::string& error,
                            std::optional<T> (*read)(std::span<const std::uint8_t>, std::string&)) {
    // Checked before decoding so that oversized text is refused without allocating for its bytes.
    if (!nrbf::checkStoredTextLength(text, error)) return std::nullopt;
    return nrbf::readWithoutThrowing(error, [&]() -> std::optional<T> {
        std::optional<std::vector<std::uint8_t>> bytes = decodeBase64(text, error);
        if (!bytes) return std::nullopt;
        return read(*bytes, error);
    });
}

}  // namespace

std::optional<std::vector<std::int32_t>> readIntListStream(std::span<const std::uint8_t> bytes,
                                                           std::string& error) {
    // The parser handles its own failed allocations, but the result vector is filled after it
    // returns and needs this guard as well.
    return nrbf::readWithoutThrowing(error, [&] { return readIntList(bytes, error); });
}

std::optional<std::vector<std::string>> readStringListStream(std::span<const std::uint8_t> bytes,
                                                             std::string& error) {
    return nrbf::readWithoutThrowing(error, [&] { return readStringList(bytes, error); });
}

std::string encodeIntListText(std::span<const std::int32_t> values) {
    return encodeBase64(writeIntListStream(values));
}

std::string encodeStringListText(std::span<const std::string> values) {
    return encodeBase64(writeStringListStream(values));
}

std::optional<std::vector<std::int32_t>> decodeIntListText(std::string_view text, std::string& error) {
    // The reader passed in fixes the element type, and the padding after the end record needs no
    // trimming because parsing stops at that record.
    return decodeText(text, error, readIntList);
}

std::optional<std::vector<std::string>> decodeStringListText(std::string_view text, std::string& error) {
    return decodeText(text, error, readStringList);
}

}  // namespace st
