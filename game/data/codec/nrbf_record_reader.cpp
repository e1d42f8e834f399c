/*
 * Decodes one .NET binary serialization stream into a graph of objects keyed by id. read checks
 * the header and hands record after record to readValue, which picks the reader for the record's
 * type; classes and arrays come back to readValue for their members and elements. Finished objects
 * enter graph_ through defineObject, while the slot that held them keeps only their id. classes_
 * and libraries_ remember what earlier records defined, so the order of records matters. A failing
 * step records its message and returns false, which its callers pass straight up.
 */
#include "game/data/codec/nrbf_record_reader.h"

#include <algorithm>

namespace st::nrbf {

namespace {

// These numbers are compared with raw bytes of the stream, so they are fixed by the format and
// cannot be renumbered.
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

// Deep enough for any real object graph; stops a crafted chain of nested records from exhausting the stack.
constexpr int kMaxDepth = 64;
constexpr std::int32_t kMaxRank = 32;

// What a hash map node costs beyond its value: the links, the cached hash, the allocator's header.
constexpr std::size_t kNodeBytes = 48;

}  // namespace

// Reads what follows a type byte for the types that carry more. Only the primitive code is kept;
// class names and library ids are read to move the position past them. The remaining types have
// nothing to read and take the default branch.
bool RecordReader::readTypeInfo(MemberType& type) {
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

// Needs info.shape with its names already sized, because the number of types comes from there.
bool RecordReader::readMemberTypes(ClassInfo& info) {
    std::size_t count = info.shape->memberNames.size();
    if (!need(count, "the member types") || !charge(count, sizeof(MemberType), "the member types"))
        return false;
    info.types.resize(count);
    // The stream holds the type bytes of all members first and their extra information after them,
    // hence two passes. Merging the loops would take the second member's type byte for the first
    // one's details.
    for (auto& t : info.types) {
        if (!readByte(t.binaryType, "the member types")) return false;
        // An unknown type must stop here: readTypeInfo would treat it as having no extra
        // information, and the reads after it could start at the wrong byte.
        if (t.binaryType > kPrimitiveArrayType)
            return fail("unknown member type " + std::to_string(t.binaryType));
    }
    for (auto& t : info.types) {
        if (!readTypeInfo(t)) return false;
    }
    return true;
}

// Called once the contents of an object are read, so nested objects enter the graph before the one
// that holds them. Charges only the fixed cost of an object; its text or values were charged as
// they were read.
bool RecordReader::defineObject(std::int32_t id, Object&& object) {
    if (!charge(1, sizeof(Object) + kNodeBytes, "an object")) return false;
    if (!graph_.objects.emplace(id, std::move(object)).second) {
        return fail("object " + std::to_string(id) + " is defined twice");
    }
    return true;
}

bool RecordReader::readLibrary() {
    std::int32_t id;
    std::string name;
    if (!readInt32(id, "a library record") || !readString(name, "a library name") ||
        !charge(1, sizeof(std::int32_t) + kNodeBytes, "a library record"))
        return false;
    // Only the id is kept, for readClass to check that a class names a library already seen.
    if (!libraries_.insert(id).second) return fail("library " + std::to_string(id) + " is defined twice");
    return true;
}

// Reads an object of a class, either one defined by this very record or, for kClassWithId, one
// defined earlier. Both ways end with the same loop over the member values, driven by the types in
// ClassInfo.
bool RecordReader::readClass(std::uint8_t record, int depth, std::int32_t& id) {
    // read starts at depth 0 and each nesting adds one, so depth 64 is still read and 65 is
    // refused.
    if (depth > kMaxDepth) return fail("objects nested more than " + std::to_string(kMaxDepth) + " deep");
    const ClassInfo* info = nullptr;
    if (record == kClassWithId) {
        std::int32_t metadataId;
        if (!readInt32(id, "a class record") || !readInt32(metadataId, "a class record")) return false;
        // A class is filed under the id of the object whose record defined it, so metadataId is
        // that object's id and its record must have come earlier.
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
        // Charged before the resize, so that a large count is refused before it takes memory.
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
        // Only this record type ends its metadata with a library id. It has to be read here, or
        // the first member value would start four bytes early.
        if (record == kClassWithMembersAndTypes) {
            std::int32_t library;
            if (!readInt32(library, "a class record")) return false;
            if (!libraries_.contains(library))
                return fail("a class names library " + std::to_string(library) + ", which is not defined");
        }
        // The class is filed before its members are read, because a member may hold another object
        // of the same class. In a linked list, the second node is a kClassWithId record nested
        // inside the first node, and it must find this entry.
        auto [it, added] = classes_.emplace(id, std::move(fresh));
        if (!added) return fail("object " + std::to_string(id) + " is defined twice");
        info = &it->second;
    }
    Object object;
    object.kind = Object::Kind::Class;
    // Objects of one class share a single shape; values[i] belongs to memberNames[i].
    object.shape = info->shape;
    const std::vector<MemberType>& types = info->types;  // map nodes stay put while members add classes
    if (!charge(types.size(), sizeof(Value), "the members")) return false;
    object.values.resize(types.size());
    for (std::size_t i = 0; i < types.size(); i++) {
        // A primitive member is stored as bare bytes with no record type in front. Any other
        // member starts with a record byte, so an Int32 followed by a string is 4 raw bytes and
        // then a string record.
        if (types[i].binaryType == kPrimitiveType) {
            if (!readPrimitive(types[i].primitive, object.values[i])) return false;
            continue;
        }
        std::uint8_t next;
        // Passing no nullRun makes readValue refuse a run of nulls, since a member is a single
        // slot.
        if (!readByte(next, "a member value") || !readValue(next, depth + 1, object.values[i], nullptr))
            return false;
    }
    return defineObject(id, std::move(object));
}

bool RecordReader::readStringObject(std::int32_t& id) {
    Object object;
    object.kind = Object::Kind::String;
    if (!readInt32(id, "a string record") || !readString(object.text, "a string")) return false;
    return defineObject(id, std::move(object));
}

// Fills `out` with `count` elements: bare values one after another for a primitive type, one
// record at a time for the others.
bool RecordReader::readElements(std::uint64_t count, const MemberType& type, int depth,
                                std::vector<Value>& out) {
    bool primitive = type.binaryType == kPrimitiveType;
    // Every element takes at least one byte (a primitive its size), whatever it claims.
    std::size_t least = primitive ? minSize(type.primitive) : 1;
    if (count > remaining() / least) {
        return fail("an array of " + std::to_string(count) + " elements, but only " +
                    std::to_string(remaining()) + " bytes remain");
    }
    if (!charge(static_cast<std::size_t>(count), sizeof(Value), "an array")) return false;
    out.resize(static_cast<std::size_t>(count));
    // The loop header does not advance i, because one record may fill several slots.
    for (std::size_t i = 0; i < out.size();) {
        if (primitive) {
            if (!readPrimitive(type.primitive, out[i++])) return false;
            continue;
        }
        std::uint8_t next;
        std::size_t nulls = 0;
        if (!readByte(next, "an array element") || !readValue(next, depth + 1, out[i], &nulls)) return false;
        // readValue refuses empty runs, so zero here means that the record filled exactly one
        // slot.
        if (nulls == 0) {
            i++;
            continue;
        }
        // i is below the size, so the subtraction cannot wrap. In an array of 5 with i at 3, a run
        // of 3 is refused because only 2 slots are left.
        if (nulls > out.size() - i)
            return fail("a run of " + std::to_string(nulls) + " nulls overruns its array");
        i += nulls;  // the slots are null already
    }
    return true;
}

// Reads the four kinds of array record into one flat list of values. The rank, lengths and lower
// bounds of a kBinaryArray are not kept: an array of 2 by 3 becomes 6 values in a row.
bool RecordReader::readArray(std::uint8_t record, int depth, std::int32_t& id) {
    if (depth > kMaxDepth) return fail("objects nested more than " + std::to_string(kMaxDepth) + " deep");
    MemberType type;
    std::uint64_t count = 0;
    if (!readInt32(id, "an array record")) return false;
    if (record == kBinaryArray) {
        std::uint8_t shape;
        std::int32_t rank;
        if (!readByte(shape, "an array record") || !readInt32(rank, "an array record")) return false;
        if (shape > 5) return fail("unknown array shape " + std::to_string(shape));
        // Checked before the loops below, which read one length, and for some shapes one lower
        // bound, per dimension.
        if (rank < 1 || rank > kMaxRank) return fail("an array of rank " + std::to_string(rank));
        count = 1;
        for (std::int32_t i = 0; i < rank; i++) {
            std::int32_t length;
            if (!readCount(length, "array length")) return false;
            // Saturates rather than overflows; the element count check below turns it down.
            count =
                std::min<std::uint64_t>(count * static_cast<std::uint64_t>(length), std::uint64_t{1} << 40);
        }
        // Shapes from 3 up store a lower bound for each dimension. They are read only to reach the
        // element type behind them.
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
        // Of the three short forms, only this one carries a type code after the length; the record
        // type itself settles the element type of the other two.
        if (record == kArraySinglePrimitive) {
            type.binaryType = kPrimitiveType;
            if (!readPrimitiveType(type.primitive)) return false;
        } else {
            // readElements treats both types alike, since it asks only whether elements are
            // primitive.
            type.binaryType = record == kArraySingleString ? kStringType : kObjectType;
        }
    }
    Object object;
    object.kind = Object::Kind::Array;
    if (!readElements(count, type, depth, object.values)) return false;
    return defineObject(id, std::move(object));
}

// Reads the record whose type byte the caller has already taken. An object found in place is filed
// in graph_, and `out` becomes a reference to its id, just as if the stream had held a reference
// record.
bool RecordReader::readValue(std::uint8_t record, int depth, Value& out, std::size_t* nullRun) {
    out = {};
    for (;;) {
        switch (record) {
            case kLibrary:
                // A library may come before the class that names it, wherever that class is.
                if (!readLibrary() || !readByte(record, "a value")) return false;
                // Goes round the outer loop with the record type just read, so several libraries
                // may precede one value. The other cases all return.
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
            // The value brings its own type code, as the slot's declared type does not tell which
            // primitive it holds.
            case kMemberPrimitiveTyped: {
                Primitive type;
                return readPrimitiveType(type) && readPrimitive(type, out);
            }
            // The id may belong to an object that comes later, so it is not looked up until
            // checkReferences.
            case kMemberReference: out.kind = Value::Kind::Reference; return readInt32(out.id, "a reference");
            case kObjectNull: return true;
            case kObjectNullMultiple256:
            case kObjectNullMultiple: {
                if (!nullRun) return fail("a run of nulls outside an array");
                std::int32_t n;
                // The short form counts in one byte, up to 255 nulls; the long form uses four
                // bytes, and readCount turns down a negative number.
                if (record == kObjectNullMultiple256) {
                    std::uint8_t b;
                    if (!readByte(b, "a run of nulls")) return false;
                    n = b;
                } else if (!readCount(n, "null count")) {
                    return false;
                }
                // readElements takes a count of zero to mean that no run was read, so an empty run
                // would wrongly use up a slot.
                if (n == 0) return fail("an empty run of nulls");
                *nullRun = static_cast<std::size_t>(n);
                return true;
            }
            // Without types there is no telling which members are bare bytes and how many bytes
            // each takes.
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

// Has to wait until the end record, since references may point forward in the stream.
bool RecordReader::checkReferences() {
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

std::optional<Graph> RecordReader::read(std::string& error) {
    if (size() > kMaxStreamBytes) {
        // Set directly rather than through fail, so the message has no byte position: nothing has
        // been read yet.
        error = "a stream of " + std::to_string(size()) + " bytes; none is longer than " +
                std::to_string(kMaxStreamBytes) + " bytes";
        return std::nullopt;
    }
    std::uint8_t record;
    std::int32_t headerId, major, minor;
    bool ok = readByte(record, "the header");
    if (ok && record != kHeader)
        ok = fail("not a serialization stream (it starts with record type " + std::to_string(record) + ")");
    // The order of these reads is the order of the fields in the stream. headerId is read only to
    // step over it.
    ok = ok && readInt32(graph_.rootId, "the header") && readInt32(headerId, "the header") &&
         readInt32(major, "the header") && readInt32(minor, "the header");
    // Testing ok first matters, as major and minor are unset when a read above failed.
    if (ok && (major != 1 || minor != 0)) {
        ok = fail("stream version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0");
    }
    while (ok) {
        if (!readByte(record, "the stream (no end record)")) {
            ok = false;
            break;
        }
        if (record == kMessageEnd) break;
        // No object would hold such a value, so it cannot become part of the graph.
        if (record == kMemberPrimitiveTyped || record == kMemberReference || record == kObjectNull ||
            record == kObjectNullMultiple || record == kObjectNullMultiple256) {
            ok = fail("a bare value (record type " + std::to_string(record) + ") outside any object");
            break;
        }
        // Whatever the record defined is in graph_ by the time readValue returns, so the reference
        // to it can be dropped.
        Value ignored;
        ok = readValue(record, 0, ignored, nullptr);
    }
    // The root may come anywhere in the stream, hence the lookup after the loop.
    if (ok && !graph_.objects.contains(graph_.rootId)) {
        ok = fail("the root object " + std::to_string(graph_.rootId) + " is not in the stream");
    }
    ok = ok && checkReferences();
    if (!ok) {
        error = failure();
        return std::nullopt;
    }
    // Moves the graph out, which leaves this reader without one for a second call.
    return std::move(graph_);
}

}  // namespace st::nrbf
