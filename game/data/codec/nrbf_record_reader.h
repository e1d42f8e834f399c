#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/data/codec/nrbf_reader.h"
#include "game/data/codec/nrbf_stream_cursor.h"

namespace st::nrbf {

/// readStream's work: the records of one stream, from the header to the end record, made into
/// the graph of their objects. One reader reads one stream.
class RecordReader : private StreamCursor {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : StreamCursor(bytes) {}

    /// The graph, or nothing with `error` saying why (the faults readStream lists).
    std::optional<Graph> read(std::string& error);

private:
    // How a member or an array element is stored.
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

    struct MemberType {
        std::uint8_t binaryType = kObjectType;
        Primitive primitive = Primitive::Int32;
    };

    // A class as its first record defines it; later records of the class refer to it by id.
    struct ClassInfo {
        std::shared_ptr<const ClassShape> shape;
        std::vector<MemberType> types;
    };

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

    Graph graph_;
    std::unordered_map<std::int32_t, ClassInfo> classes_;
    std::unordered_set<std::int32_t> libraries_;
};

}  // namespace st::nrbf
