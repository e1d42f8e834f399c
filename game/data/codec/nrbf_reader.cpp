#include "game/data/codec/nrbf_reader.h"

#include <new>
#include <unordered_set>

namespace st::nrbf {

namespace {

enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

enum BinaryType : std::uint8_t {
    kPrimitiveType = 0,
    kStringType = 1,
    kObjectType = 2,
    kSystemClassType = 3,
    kClassType = 4,
    kObjectArrayType = 5,
    kStringArrayType = 6,
    kPrimitiveArrayType = 7,
};

// Deep enough for any real object graph; stops a crafted chain of nested records from exhausting the stack.
constexpr int kMaxDepth = 64;
constexpr std::int32_t kMaxRank = 32;

// What a hash map node costs beyond its value: the links, the cached hash, the allocator's header.
constexpr std::size_t kNodeBytes = 48;

struct MemberType {
    std::uint8_t binaryType = kObjectType;
    Primitive primitive = Primitive::Int32;
};

struct ClassInfo {
    std::shared_ptr<const ClassShape> shape;
    std::vector<MemberType> types;
};

bool isPrimitive(std::uint8_t t) { return t >= 1 && t <= 16 && t != 4; }

// The fewest bytes a value of that primitive takes, so counts can be checked before anything is allocated.
std::size_t minSize(Primitive p) {
    switch (p) {
        case Primitive::Int16:
        case Primitive::UInt16: return 2;
        case Primitive::Int32:
        case Primitive::UInt32:
        case Primitive::Single: return 4;
        case Primitive::Int64:
        case Primitive::UInt64:
        case Primitive::Double:
        case Primitive::TimeSpan:
        case Primitive::DateTime: return 8;
        default: return 1;
    }
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<Graph> read(std::string& error);

private:
    std::size_t remaining() const { return bytes_.size() - pos_; }

    bool fail(const std::string& message) {
        if (error_.empty()) error_ = "at byte " + std::to_string(pos_) + ": " + message;
        return false;
    }
    bool need(std::size_t n, const char* what) {
        if (remaining() >= n) return true;
        return fail(std::string("the stream ends inside ") + what);
    }
    bool readByte(std::uint8_t& out, const char* what) {
        if (!need(1, what)) return false;
        out = bytes_[pos_++];
        return true;
    }
    bool readRaw(std::size_t n, std::uint64_t& out, const char* what) {
        if (!need(n, what)) return false;
        out = 0;
        for (std::size_t i = 0; i < n; i++) out |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += n;
        return true;
    }
    bool readInt32(std::int32_t& out, const char* what) {
        std::uint64_t v;
        if (!readRaw(4, v, what)) return false;
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }
    // Accounts for memory the graph is about to take; refuses it once the total would pass the cap.
    bool charge(std::size_t count, std::size_t each, const char* what) {
        std::size_t left = kMaxGraphBytes - charged_;
        if (each != 0 && count > left / each) {
            return fail("reading " + std::string(what) + " would take the stream past " +
                        std::to_string(kMaxGraphBytes >> 20) + " MiB of memory");
        }
        charged_ += count * each;
        return true;
    }
    bool readCount(std::int32_t& out, const char* what) {
        if (!readInt32(out, what)) return false;
        if (out < 0) return fail(std::string("negative ") + what + " " + std::to_string(out));
        return true;
    }
    bool readString(std::string& out, const char* what);
    bool readPrimitive(Primitive type, Value& out);
    bool readPrimitiveType(Primitive& out);
    bool readMemberTypes(ClassInfo& info);
    bool readTypeInfo(MemberType& type);
    bool defineObject(std::int32_t id, Object&& object);
    bool readLibrary();
    bool readClass(std::uint8_t record, int depth, std::int32_t& id);
    bool readStringObject(std::int32_t& id);
    bool readArray(std::uint8_t record, int depth, std::int32_t& id);
    bool readElements(std::uint64_t count, const MemberType& type, int depth, std::vector<Value>& out);
    // Reads one record where a value belongs. A run of nulls (allowed in arrays only) comes back in
    // `nullRun` with `out` null.
    bool readValue(std::uint8_t record, int depth, Value& out, std::size_t* nullRun);
    bool checkReferences();

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t charged_ = 0;  // bytes the graph has taken so far, by estimate
    std::string error_;
    Graph graph_;
    std::unordered_map<std::int32_t, ClassInfo> classes_;
    std::unordered_set<std::int32_t> libraries_;
};

bool Reader::readString(std::string& out, const char* what) {
    std::uint32_t length = 0;
    for (int i = 0;; i++) {
        std::uint8_t b;
        if (!readByte(b, what)) return false;
        if (i == 4 && b > 0x07) return fail(std::string("bad length of ") + what);
        length |= std::uint32_t{b & 0x7fu} << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    if (length > remaining()) {
        return fail(std::string(what) + " of " + std::to_string(length) + " bytes, but only " +
                    std::to_string(remaining()) + " remain");
    }
    if (!charge(length, 1, what)) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
}

bool Reader::readPrimitiveType(Primitive& out) {
    std::uint8_t t;
    if (!readByte(t, "a type code")) return false;
    if (!isPrimitive(t)) return fail("unknown primitive type " + std::to_string(t));
    out = static_cast<Primitive>(t);
    return true;
}

bool Reader::readPrimitive(Primitive type, Value& out) {
    out = {};
    out.kind = Value::Kind::Primitive;
    out.type = type;
    switch (type) {
        case Primitive::Decimal: return readString(out.text, "a decimal");
        case Primitive::Char: {
            std::uint8_t lead;
            if (!readByte(lead, "a character")) return false;
            std::size_t n = lead < 0x80             ? 1
                            : (lead & 0xe0) == 0xc0 ? 2
                            : (lead & 0xf0) == 0xe0 ? 3
                            : (lead & 0xf8) == 0xf0 ? 4
                                                    : 0;
            if (n == 0) return fail("bad UTF-8 lead byte of a character");
            if (!need(n - 1, "a character")) return false;
            out.text.assign(1, static_cast<char>(lead));
            out.text.append(reinterpret_cast<const char*>(bytes_.data() + pos_), n - 1);
            pos_ += n - 1;
            return true;
        }
        default: break;
    }
    std::size_t n = minSize(type);
    if (!readRaw(n, out.bits, "a primitive value")) return false;
    bool isSigned = type == Primitive::SByte || type == Primitive::Int16 || type == Primitive::Int32 ||
                    type == Primitive::Int64 || type == Primitive::TimeSpan;
    if (isSigned && n < 8 && (out.bits >> (8 * n - 1)) != 0) out.bits |= ~std::uint64_t{0} << (8 * n);
    return true;
}

bool Reader::readTypeInfo(MemberType& type) {
    switch (type.binaryType) {
        case kPrimitiveType:
        case kPrimitiveArrayType: return readPrimitiveType(type.primitive);
        case kSystemClassType: {
            std::string name;
            return readString(name, "a class name");
        }
        case kClassType: {
            std::string name;
            std::int32_t library;
            return readString(name, "a class name") && readInt32(library, "a library id");
        }
        default: return true;
    }
}

bool Reader::readMemberTypes(ClassInfo& info) {
    std::size_t count = info.shape->memberNames.size();
    if (!need(count, "the member types") || !charge(count, sizeof(MemberType), "the member types"))
        return false;
    info.types.resize(count);
    for (auto& t : info.types) {
        if (!readByte(t.binaryType, "the member types")) return false;
        if (t.binaryType > kPrimitiveArrayType)
            return fail("unknown member type " + std::to_string(t.binaryType));
    }
    for (auto& t : info.types) {
        if (!readTypeInfo(t)) return false;
    }
    return true;
}

bool Reader::defineObject(std::int32_t id, Object&& object) {
    if (!charge(1, sizeof(Object) + kNodeBytes, "an object")) return false;
    if (!graph_.objects.emplace(id, std::move(object)).second) {
        return fail("object " + std::to_string(id) + " is defined twice");
    }
    return true;
}

bool Reader::readLibrary() {
    std::int32_t id;
    std::string name;
    if (!readInt32(id, "a library record") || !readString(name, "a library name") ||
        !charge(1, sizeof(std::int32_t) + kNodeBytes, "a library record"))
        return false;
    if (!libraries_.insert(id).second) return fail("library " + std::to_string(id) + " is defined twice");
    return true;
}

bool Reader::readClass(std::uint8_t record, int depth, std::int32_t& id) {
    if (depth > kMaxDepth) return fail("objects nested more than " + std::to_string(kMaxDepth) + " deep");
    const ClassInfo* info = nullptr;
    if (record == kClassWithId) {
        std::int32_t metadataId;
        if (!readInt32(id, "a class record") || !readInt32(metadataId, "a class record")) return false;
        auto it = classes_.find(metadataId);
        if (it == classes_.end())
            return fail("a class record refers to class " + std::to_string(metadataId) +
                        ", which is not defined");
        info = &it->second;
    } else {
        auto shape = std::make_shared<ClassShape>();
        std::int32_t count;
        if (!readInt32(id, "a class record") || !readString(shape->name, "a class name") ||
            !readCount(count, "member count")) {
            return false;
        }
        // Each member takes at least a name length and a type byte.
        if (static_cast<std::size_t>(count) > remaining() / 2) {
            return fail("a class of " + std::to_string(count) + " members, but only " +
                        std::to_string(remaining()) + " bytes remain");
        }
        if (!charge(1, sizeof(ClassShape) + sizeof(ClassInfo) + kNodeBytes, "a class record") ||
            !charge(static_cast<std::size_t>(count), sizeof(std::string), "the member names"))
            return false;
        shape->memberNames.resize(static_cast<std::size_t>(count));
        for (auto& name : shape->memberNames) {
            if (!readString(name, "a member name")) return false;
        }
        ClassInfo fresh;
        fresh.shape = std::move(shape);
        if (!readMemberTypes(fresh)) return false;
        if (record == kClassWithMembersAndTypes) {
            std::int32_t library;
            if (!readInt32(library, "a class record")) return false;
            if (!libraries_.contains(library))
                return fail("a class names library " + std::to_string(library) + ", which is not defined");
        }
        auto [it, added] = classes_.emplace(id, std::move(fresh));
        if (!added) return fail("object " + std::to_string(id) + " is defined twice");
        info = &it->second;
    }
    Object object;
    object.kind = Object::Kind::Class;
    object.shape = info->shape;
    const std::vector<MemberType>& types = info->types;  // map nodes stay put while members add classes
    if (!charge(types.size(), sizeof(Value), "the members")) return false;
    object.values.resize(types.size());
    for (std::size_t i = 0; i < types.size(); i++) {
        if (types[i].binaryType == kPrimitiveType) {
            if (!readPrimitive(types[i].primitive, object.values[i])) return false;
            continue;
        }
        std::uint8_t next;
        if (!readByte(next, "a member value") || !readValue(next, depth + 1, object.values[i], nullptr))
            return false;
    }
    return defineObject(id, std::move(object));
}

bool Reader::readStringObject(std::int32_t& id) {
    Object object;
    object.kind = Object::Kind::String;
    if (!readInt32(id, "a string record") || !readString(object.text, "a string")) return false;
    return defineObject(id, std::move(object));
}

bool Reader::readElements(std::uint64_t count, const MemberType& type, int depth, std::vector<Value>& out) {
    bool primitive = type.binaryType == kPrimitiveType;
    // Every element takes at least one byte (a primitive its size), whatever it claims.
    std::size_t least = primitive ? minSize(type.primitive) : 1;
    if (count > remaining() / least) {
        return fail("an array of " + std::to_string(count) + " elements, but only " +
                    std::to_string(remaining()) + " bytes remain");
    }
    if (!charge(static_cast<std::size_t>(count), sizeof(Value), "an array")) return false;
    out.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size();) {
        if (primitive) {
            if (!readPrimitive(type.primitive, out[i++])) return false;
            continue;
        }
        std::uint8_t next;
        std::size_t nulls = 0;
        if (!readByte(next, "an array element") || !readValue(next, depth + 1, out[i], &nulls)) return false;
        if (nulls == 0) {
            i++;
            continue;
        }
        if (nulls > out.size() - i)
            return fail("a run of " + std::to_string(nulls) + " nulls overruns its array");
        i += nulls;  // the slots are null already
    }
    return true;
}

bool Reader::readArray(std::uint8_t record, int depth, std::int32_t& id) {
    if (depth > kMaxDepth) return fail("objects nested more than " + std::to_string(kMaxDepth) + " deep");
    MemberType type;
    std::uint64_t count = 0;
    if (!readInt32(id, "an array record")) return false;
    if (record == kBinaryArray) {
        std::uint8_t shape;
        std::int32_t rank;
        if (!readByte(shape, "an array record") || !readInt32(rank, "an array record")) return false;
        if (shape > 5) return fail("unknown array shape " + std::to_string(shape));
        if (rank < 1 || rank > kMaxRank) return fail("an array of rank " + std::to_string(rank));
        count = 1;
        for (std::int32_t i = 0; i < rank; i++) {
            std::int32_t length;
            if (!readCount(length, "array length")) return false;
            // Saturates rather than overflows; the element count check below turns it down.
            count =
                std::min<std::uint64_t>(count * static_cast<std::uint64_t>(length), std::uint64_t{1} << 40);
        }
        if (shape >= 3) {
            for (std::int32_t i = 0; i < rank; i++) {
                std::int32_t lowerBound;
                if (!readInt32(lowerBound, "an array record")) return false;
            }
        }
        if (!readByte(type.binaryType, "an array record")) return false;
        if (type.binaryType > kPrimitiveArrayType)
            return fail("unknown element type " + std::to_string(type.binaryType));
        if (!readTypeInfo(type)) return false;
    } else {
        std::int32_t length;
        if (!readCount(length, "array length")) return false;
        count = static_cast<std::uint64_t>(length);
        if (record == kArraySinglePrimitive) {
            type.binaryType = kPrimitiveType;
            if (!readPrimitiveType(type.primitive)) return false;
        } else {
            type.binaryType = record == kArraySingleString ? kStringType : kObjectType;
        }
    }
    Object object;
    object.kind = Object::Kind::Array;
    if (!readElements(count, type, depth, object.values)) return false;
    return defineObject(id, std::move(object));
}

bool Reader::readValue(std::uint8_t record, int depth, Value& out, std::size_t* nullRun) {
    out = {};
    for (;;) {
        switch (record) {
            case kLibrary:
                // A library may come before the class that names it, wherever that class is.
                if (!readLibrary() || !readByte(record, "a value")) return false;
                continue;
            case kClassWithId:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes:
                out.kind = Value::Kind::Reference;
                return readClass(record, depth, out.id);
            case kObjectString: out.kind = Value::Kind::Reference; return readStringObject(out.id);
            case kBinaryArray:
            case kArraySinglePrimitive:
            case kArraySingleObject:
            case kArraySingleString:
                out.kind = Value::Kind::Reference;
                return readArray(record, depth, out.id);
            case kMemberPrimitiveTyped: {
                Primitive type;
                return readPrimitiveType(type) && readPrimitive(type, out);
            }
            case kMemberReference: out.kind = Value::Kind::Reference; return readInt32(out.id, "a reference");
            case kObjectNull: return true;
            case kObjectNullMultiple256:
            case kObjectNullMultiple: {
                if (!nullRun) return fail("a run of nulls outside an array");
                std::int32_t n;
                if (record == kObjectNullMultiple256) {
                    std::uint8_t b;
                    if (!readByte(b, "a run of nulls")) return false;
                    n = b;
                } else if (!readCount(n, "null count")) {
                    return false;
                }
                if (n == 0) return fail("an empty run of nulls");
                *nullRun = static_cast<std::size_t>(n);
                return true;
            }
            case kSystemClassWithMembers:
            case kClassWithMembers: return fail("class records without member types are not supported");
            case kMethodCall:
            case kMethodReturn: return fail("a remote call record, not a stored object");
            case kHeader:
            case kMessageEnd: return fail("record type " + std::to_string(record) + " where a value belongs");
            default: return fail("unknown record type " + std::to_string(record));
        }
    }
}

bool Reader::checkReferences() {
    for (const auto& [id, object] : graph_.objects) {
        for (const Value& v : object.values) {
            if (v.kind == Value::Kind::Reference && !graph_.objects.contains(v.id)) {
                return fail("object " + std::to_string(id) + " refers to object " + std::to_string(v.id) +
                            ", which the stream does not hold");
            }
        }
    }
    return true;
}

std::optional<Graph> Reader::read(std::string& error) {
    if (bytes_.size() > kMaxStreamBytes) {
        error = "a stream of " + std::to_string(bytes_.size()) + " bytes; none is longer than " +
                std::to_string(kMaxStreamBytes) + " bytes";
        return std::nullopt;
    }
    std::uint8_t record;
    std::int32_t headerId, major, minor;
    bool ok = readByte(record, "the header");
    if (ok && record != kHeader)
        ok = fail("not a serialization stream (it starts with record type " + std::to_string(record) + ")");
    ok = ok && readInt32(graph_.rootId, "the header") && readInt32(headerId, "the header") &&
         readInt32(major, "the header") && readInt32(minor, "the header");
    if (ok && (major != 1 || minor != 0)) {
        ok = fail("stream version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0");
    }
    while (ok) {
        if (!readByte(record, "the stream (no end record)")) {
            ok = false;
            break;
        }
        if (record == kMessageEnd) break;
        if (record == kMemberPrimitiveTyped || record == kMemberReference || record == kObjectNull ||
            record == kObjectNullMultiple || record == kObjectNullMultiple256) {
            ok = fail("a bare value (record type " + std::to_string(record) + ") outside any object");
            break;
        }
        Value ignored;
        ok = readValue(record, 0, ignored, nullptr);
    }
    if (ok && !graph_.objects.contains(graph_.rootId)) {
        ok = fail("the root object " + std::to_string(graph_.rootId) + " is not in the stream");
    }
    ok = ok && checkReferences();
    if (!ok) {
        error = error_;
        return std::nullopt;
    }
    return std::move(graph_);
}

// TypeName := Name GenericArguments? ArraySuffix*
class TypeNameParser {
public:
    explicit TypeNameParser(std::string_view s) : s_(s) {}

    bool parse(std::string& out) { return type(out, 0) && pos_ == s_.size(); }

private:
    bool type(std::string& out, int depth) {
        if (depth > 16) return false;
        std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != '[' && s_[pos_] != ']' && s_[pos_] != ',') pos_++;
        if (pos_ == start) return false;
        out.append(s_.substr(start, pos_ - start));
        if (peek(0) == '[' && peek(1) != ']' && peek(1) != ',' && peek(1) != '*') {
            pos_++;
            out += '[';
            for (bool first = true;; first = false) {
                if (!first) out += ',';
                if (!argument(out, depth)) return false;
                if (peek(0) == ',') {
                    pos_++;
                    continue;
                }
                if (peek(0) != ']') return false;
                pos_++;
                break;
            }
            out += ']';
        }
        while (peek(0) == '[') {
            std::size_t close = s_.find(']', pos_);
            if (close == std::string_view::npos) return false;
            std::string_view suffix = s_.substr(pos_, close + 1 - pos_);
            if (suffix.find_first_not_of("[],*") != std::string_view::npos) return false;
            out.append(suffix);
            pos_ = close + 1;
        }
        return true;
    }

    // Argument := '[' TypeName (',' AssemblyName)? ']' | TypeName
    bool argument(std::string& out, int depth) {
        if (peek(0) != '[') return type(out, depth + 1);
        pos_++;
        if (!type(out, depth + 1)) return false;
        if (peek(0) == ',') {
            std::size_t close = s_.find(']', pos_);
            if (close == std::string_view::npos ||
                s_.substr(pos_, close - pos_).find('[') != std::string_view::npos)
                return false;
            pos_ = close;
        }
        if (peek(0) != ']') return false;
        pos_++;
        return true;
    }

    char peek(std::size_t ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }

    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::int32_t> Value::asInt32() const {
    if (kind != Kind::Primitive || type != Primitive::Int32) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

const Value* Object::member(std::string_view name) const {
    if (kind != Kind::Class || !shape) return nullptr;
    for (std::size_t i = 0; i < shape->memberNames.size() && i < values.size(); i++) {
        if (shape->memberNames[i] == name) return &values[i];
    }
    return nullptr;
}

const Object* Graph::find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

std::optional<Graph> readStream(std::span<const std::uint8_t> bytes, std::string& error) {
    try {
        return Reader(bytes).read(error);
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory to read a stream of " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
}

bool checkStoredTextLength(std::string_view base64Text, std::string& error) {
    constexpr std::size_t kMaxTextBytes = (kMaxStreamBytes + 2) / 3 * 4;
    if (base64Text.size() <= kMaxTextBytes) return true;
    error = "a stored text of " + std::to_string(base64Text.size()) + " characters; none is longer than " +
            std::to_string(kMaxTextBytes);
    return false;
}

std::string plainTypeName(std::string_view name) {
    std::string out;
    if (!TypeNameParser(name).parse(out)) return std::string(name);
    return out;
}

}  // namespace st::nrbf
