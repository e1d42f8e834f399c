/*
 * Checks the codecs for stored values (string-to-int tables, lists, Base64, dates, decimals,
 * booleans), largely against tab-separated vectors written by the runtime. vectorRows splits a
 * vector file, tableVectors groups the table rows by name once, and replay rebuilds a table from
 * its recorded operations so that its bytes can be compared. Small byte builders make damaged
 * streams out of a good one and check which error the reader gives. Date and decimal results
 * depend on the process's time zone and locale, so those tests set them for a scope and restore
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/data/codec/base64.h"
#include "game/data/codec/bool_text.h"
#include "game/data/codec/decimal128.h"
#include "game/data/codec/dictionary_codec.h"
#include "game/data/codec/dotnet_date.h"
#include "game/data/codec/list_codec.h"
#include "game/data/codec/nrbf_reader.h"
#include "tests/game/data/data_test_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace st {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<StringIntDictionary::Entry>;
using Row = std::vector<std::string>;

// Vectors written by the runtime itself (tools/dotnet/make-vectors), tab-separated.
std::vector<Row> vectorRows(const std::string& file) {
    // A file that cannot be opened gives no rows and no error here, which is why the tests on
    // vector files first assert a least number of rows.
    std::ifstream in(std::filesystem::path(ST_TEST_DATA_DIR) / "dotnet" / file);
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        Row row;
        std::size_t start = 0;
        // Empty cells are kept: two tabs in a row give an empty string between them, so column
        // positions stay fixed.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            row.push_back(line.substr(start, tab - start));
        }
        // The rest after the last tab is a cell even when it is empty, so a blank line becomes a
        // row of one empty cell.
        row.push_back(line.substr(start));
        rows.push_back(std::move(row));
    }
    return rows;
}

// One named vector, gathered from several rows of tables.txt. The entries are in the order the
// table must list them, and the operations in the order they must be replayed.
struct TableVector {
    std::string name;
    std::string form;  // table: we must write the same text; readonly: we only read it; reject: not a table
    std::string text;
    std::vector<Row> ops;  // {set, KEY, VALUE}, {remove, KEY}, {clear}, {from, VECTOR}
    Entries entries;
};

// Parsed on the first call and kept for the whole process, so references to its elements, such as
// those from vectorNamed, stay valid.
const std::vector<TableVector>& tableVectors() {
    static const std::vector<TableVector> vectors = [] {
        std::vector<TableVector> out;
        // Maps a name to a position in the output, not to a pointer, because the vector moves its
        // elements as it grows.
        std::map<std::string, std::size_t> index;
        for (Row& row : vectorRows("tables.txt")) {
            if (row.size() < 2) continue;
            // An already known name leaves the map unchanged and yields its first position, so the
            // rows of one vector need not be adjacent.
            auto [it, added] = index.emplace(row[1], out.size());
            if (added) out.push_back({row[1], "", "", {}, {}});
            TableVector& v = out[it->second];
            // For example, the cells entry, modes, 30, 4567 add the pair 30 and 4567 to the vector
            // modes.
            if (row[0] == "entry" && row.size() == 4) {
                v.entries.push_back({row[2], std::stoi(row[3])});
            } else if ((row[0] == "table" || row[0] == "readonly" || row[0] == "reject") && row.size() == 3) {
                v.form = row[0];
                v.text = row[2];
            } else {
                // Drops the vector's name from the row: set, NAME, KEY, VALUE is stored as set,
                // KEY, VALUE. A row with an unexpected first cell or column count also lands here,
                // and replay reports it as an unknown operation if its first cell is not one it
                // knows.
                v.ops.push_back(Row(row.begin() + 2, row.end()));
                v.ops.back().insert(v.ops.back().begin(), row[0]);
            }
        }
        return out;
    }();
    return vectors;
}

// An unknown name fails the test but does not stop it: the caller gets an empty vector, static so
// that the returned reference stays valid.
const TableVector& vectorNamed(const std::string& name) {
    for (const auto& v : tableVectors()) {
        if (v.name == name) return v;
    }
    static const TableVector none;
    ADD_FAILURE() << "no vector " << name;
    return none;
}

// Text that does not decode gives empty bytes and the error is dropped, so callers must not take
// an empty result for a real stream.
Bytes bytesOf(const std::string& name) {
    std::string error;
    return decodeBase64(vectorNamed(name).text, error).value_or(Bytes{});
}

// The stream without the zero bytes that fill the buffer after its end record.
Bytes streamOf(const std::string& name) {
    Bytes b = bytesOf(name);
    while (!b.empty() && b.back() == 0) b.pop_back();
    // The end record is the byte 11, so stripping zeros stops there and cannot eat into the graph.
    // The case without an end record relies on this when it drops just the last byte.
    return b;
}

// Rebuilds a table by its history and not from its final entries, since the written bytes are
// compared with those of a runtime table that went through the same steps.
StringIntDictionary replay(const TableVector& v) {
    StringIntDictionary table;
    for (const Row& op : v.ops) {
        // Starts from the table another vector decodes to, replacing whatever the earlier
        // operations built. If that text does not decode, the failure is recorded and the table is
        // left as it was.
        if (op[0] == "from") {
            std::string error;
            auto read = decodeDictionaryText(vectorNamed(op[1]).text, error);
            EXPECT_TRUE(read) << error;
            if (read) table = *read;
        } else if (op[0] == "set") {
            table.set(op[1], std::stoi(op[2]));
        } else if (op[0] == "remove") {
            table.remove(op[1]);
        } else if (op[0] == "clear") {
            table.clear();
        } else {
            ADD_FAILURE() << "unknown operation " << op[0];
        }
    }
    return table;
}

// Returns an empty string for equal streams. When one is a prefix of the other, the index is the
// shorter length: 1 2 3 against 1 2 gives byte 2 of 3 (ours) and 2 (runtime).
std::string firstDifference(const Bytes& ours, const Bytes& theirs) {
    std::size_t i = 0;
    while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) i++;
    if (i == ours.size() && i == theirs.size()) return "";
    return "first difference at byte " + std::to_string(i) + " of " + std::to_string(ours.size()) +
           " (ours) and " + std::to_string(theirs.size()) + " (runtime)";
}

// Little-endian bytes of a 32-bit value. The cast to unsigned comes first so that negative ids
// shift as plain bits: -6 becomes fa ff ff ff.
Bytes le32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A length byte and then the characters, so "30" becomes 02 33 30. One byte of length is enough
// only up to 127 characters, because longer lengths in the stream continue into further bytes.
Bytes text(std::string_view s) {
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(s.size()));
    for (char c : s) out.push_back(static_cast<std::uint8_t>(c));
    return out;
}

// `bytes` with the first occurrence of `from` replaced by `to`.
Bytes replaced(Bytes bytes, const Bytes& from, const Bytes& to) {
    // Only the first match is changed, so a pattern has to carry enough neighbouring bytes to hit
    // the intended record. The replacement may differ in length, and a missing pattern fails the
    // test instead of leaving the stream undamaged.
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    if (it == bytes.end()) {
        ADD_FAILURE() << "pattern not in the stream";
        return {};
    }
    it = bytes.erase(it, it + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(it, to.begin(), to.end());
    return bytes;
}

// The stream header: record type 0, root object 1, header id -1, then version 1.0 as two numbers.
// Streams built on it must give their outermost object the id 1.
const Bytes kHeader = cat({{0}, le32(1), le32(-1), le32(1), le32(0)});

TEST(DictionaryCodec, ReadsEveryRuntimeVector) {
    ASSERT_GE(tableVectors().size(), 25u);
    for (const TableVector& v : tableVectors()) {
        SCOPED_TRACE(v.name);
        std::string error;
        auto table = decodeDictionaryText(v.text, error);
        // A rejected vector must fail because of its type, so the message is checked too; a mere
        // parse error would not count as a pass.
        if (v.form == "reject") {
            EXPECT_FALSE(table);
            EXPECT_NE(error.find("not a Dictionary<string,int>"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(table) << error;
            // Entries are compared as a sequence, so the order of enumeration has to match as well
            // as the pairs.
            EXPECT_EQ(table->entries(), v.entries);
        }
    }
    std::string error;
    EXPECT_FALSE(decodeDictionaryText(vectorNamed("stringlongtable").text, error));
    EXPECT_EQ(error,
              "the stream holds System.Collections.Generic.Dictionary`2[System.String,System.Int64], "
              "not a Dictionary<string,int>");
}

// Only vectors of the form "table" are written back. The replayed entries are checked before the
// bytes, so a wrong table shows up apart from a wrong encoding.
TEST(DictionaryCodec, WritesTheRuntimesBytesAfterTheSameOperations) {
    int checked = 0;
    for (const TableVector& v : tableVectors()) {
        if (v.form != "table") continue;
        SCOPED_TRACE(v.name);
        StringIntDictionary table = replay(v);
        EXPECT_EQ(table.entries(), v.entries);
        Bytes ours = writeDictionaryStream(table);
        std::string error;
        // Decoded whole, with the zero filler that streamOf would strip, so the writer has to
        // reproduce the filler too.
        Bytes theirs = decodeBase64(v.text, error).value_or(Bytes{});
        EXPECT_EQ(firstDifference(ours, theirs), "");
        // Compared as a plain truth value, which keeps two long Base64 texts out of the failure
        // output; the line above already names the differing byte.
        EXPECT_TRUE(encodeBase64(ours) == v.text);
        checked++;
    }
    // Guards against a vector file whose forms are all skipped, which would otherwise pass without
    // a comparison.
    EXPECT_GE(checked, 15);
}

TEST(DictionaryCodec, IgnoresWhatFollowsTheEndRecord) {
    Bytes stream = streamOf("modes");
    Bytes trailing = stream;
    trailing.insert(trailing.end(), {0xde, 0xad, 0xbe, 0xef});
    for (const Bytes& b : {stream, trailing}) {
        std::string error;
        auto table = readDictionaryStream(b, error);
        ASSERT_TRUE(table) << error;
        EXPECT_EQ(table->entries(), vectorNamed("modes").entries);
    }
}

TEST(DictionaryCodec, RejectsEveryCutShortStream) {
    for (const char* name : {"modes", "nonascii", "many40"}) {
        Bytes stream = streamOf(name);
        // An undecodable vector comes back empty, and the loop below would then run zero times and
        // pass.
        ASSERT_GT(stream.size(), 500u);
        // Cuts at every length from 0 to one byte short of the whole, so even a stream that lacks
        // only its end record must fail with a message.
        for (std::size_t n = 0; n < stream.size(); n++) {
            std::string error;
            EXPECT_FALSE(readDictionaryStream(std::span(stream).first(n), error)) << name << " cut at " << n;
            EXPECT_FALSE(error.empty());
        }
    }
}

// A chain of `depth` objects, each holding the next in its only member.
Bytes nestedStream(int depth) {
    // Each level is a class record 4 with its own id, the name Nested and one member. The member's
    // value is simply the next record in the stream, so appending a level nests it. The innermost
    // member is the null record 10, and 11 ends the stream.
    Bytes out = kHeader;
    for (int i = 1; i <= depth; i++) {
        out = cat({out, {4}, le32(i), text("Nested"), le32(1), text("next"), {2}});
    }
    return cat({out, {10, 11}});
}

// Each case built from "modes" changes one place in an otherwise readable stream, so the expected
// message shows which check caught it.
TEST(DictionaryCodec, RejectsDamagedStreams) {
    const Bytes modes = streamOf("modes");
    // The start of the pairs array: record 7, object id 3, a byte for the kind of array, rank 1
    // and length 3. Cases below swap out the rank or the length.
    const Bytes arrayHead = cat({{7}, le32(3), {0}, le32(1), le32(3)});
    const Bytes firstKey = cat({{6}, le32(5), text("0")});
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    // Name lengths hold seven bits per byte, lowest first, and the high bit means more follow: e1
    // 01 is 97 + 1 * 128 = 225. Likewise ff ff ff ff 07 is 2147483647, the largest length allowed,
    // while a last byte of 7f needs more than 31 bits. Record 13 stands for a run of nulls whose
    // count is the next byte, so 13, 5 claims five nulls in an array of three.
    const Case cases[] = {
        {"nothing", {}, "ends inside the header"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a serialization stream"},
        {"another version", replaced(modes, cat({le32(1), le32(0), {4}}), cat({le32(2), le32(0), {4}})),
         "stream version 2.0"},
        {"the root missing", replaced(modes, cat({{0}, le32(1)}), cat({{0}, le32(42)})), "root object 42"},
        {"a huge name length", replaced(modes, {0xe1, 0x01, 'S'}, {0xff, 0xff, 0xff, 0xff, 0x07, 'S'}),
         "a class name of 2147483647 bytes, but only"},
        {"a length past 31 bits", replaced(modes, {0xe1, 0x01, 'S'}, {0xff, 0xff, 0xff, 0xff, 0x7f, 'S'}),
         "bad length of a class name"},
        {"a huge member count",
         replaced(modes, cat({le32(4), text("Version")}), cat({le32(0x7fffffff), text("Version")})),
         "a class of 2147483647 members"},
        {"a huge array", replaced(modes, arrayHead, cat({{7}, le32(3), {0}, le32(1), le32(0x7fffffff)})),
         "an array of 2147483647 elements, but only"},
        {"a negative array length", replaced(modes, arrayHead, cat({{7}, le32(3), {0}, le32(1), le32(-3)})),
         "negative array length"},
        {"a rank of zero", replaced(modes, arrayHead, cat({{7}, le32(3), {0}, le32(0), le32(3)})), "rank 0"},
        {"an unknown record", replaced(modes, cat({{4}, le32(2)}), cat({{0x20}, le32(2)})),
         "unknown record type 32"},
        {"a remote call record", replaced(modes, cat({{4}, le32(2)}), cat({{21}, le32(2)})), "remote call"},
        {"members without types", replaced(modes, cat({{4}, le32(2)}), cat({{2}, le32(2)})),
         "without member types"},
        {"an unknown primitive", replaced(modes, {0x03, 0x08, 0x92}, {0x03, 0x04, 0x92}),
         "unknown primitive type 4"},
        {"an unknown member type",
         replaced(modes, {0x00, 0x03, 0x00, 0x03, 0x08}, {0x00, 0x09, 0x00, 0x03, 0x08}),
         "unknown member type 9"},
        {"no end record", Bytes(modes.begin(), modes.end() - 1), "no end record"},
        {"a bare value", cat({kHeader, {9}, le32(1), {11}}), "bare value"},
        {"nulls outside an array", replaced(modes, cat({{9}, le32(2)}), {13, 1}),
         "run of nulls outside an array"},
        {"a run of nulls past its array",
         replaced(modes, cat({{1}, le32(-6), le32(-4), {6}, le32(7), text("30"), le32(4567)}), {13, 5}),
         "a run of 5 nulls overruns its array"},
        {"an object defined twice", replaced(modes, cat({{6}, le32(7)}), cat({{6}, le32(5)})),
         "defined twice"},
        {"a reference to nothing", replaced(modes, cat({{9}, le32(2)}), cat({{9}, le32(99)})),
         "does not hold"},
        {"undefined class metadata",
         replaced(modes, cat({{1}, le32(-6), le32(-4)}), cat({{1}, le32(-6), le32(-40)})),
         "class -40, which is not defined"},
        {"pairs that are the table itself", replaced(modes, cat({{9}, le32(3)}), cat({{9}, le32(1)})),
         "KeyValuePairs is not an array"},
        {"a pair whose key is the pair", replaced(modes, firstKey, cat({{9}, le32(-4)})),
         "entry 0 has no key text"},
        {"a pair without a key", replaced(modes, firstKey, {10}), "entry 0 has no key text"},
        {"a key stored twice", replaced(modes, text("60"), text("30")), "the key '30' is stored twice"},
        {"negative buckets", replaced(modes, cat({le32(3), {9}, le32(3)}), cat({le32(-7), {9}, le32(3)})),
         "claims -7 buckets"},
        {"objects nested too deep", nestedStream(200), "nested more than 64 deep"},
        {"a stream of another type", nestedStream(10), "holds Nested, not a Dictionary<string,int>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(readDictionaryStream(c.bytes, error));
        // Searches for a part of the message, so that a stream refused for some other reason does
        // not pass.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(DictionaryCodec, RejectsTextThatIsNotBase64) {
    std::string error;
    EXPECT_FALSE(decodeDictionaryText("not base64!", error));
    EXPECT_NE(error.find("Base64"), std::string::npos) << error;
}

// A stream whose root is an array of `count` elements that take one byte each: bytes, or nulls.
Bytes arrayOfOneByteElements(std::uint8_t record, std::size_t count) {
    // Record 15 is an array of primitives and needs one more byte for the element type; record 16
    // is an array of objects, filled with null records (10). Either way an element costs one byte
    // in the stream but a whole nrbf::Value once read.
    Bytes out = cat({kHeader, {record}, le32(1), le32(static_cast<std::int32_t>(count))});
    if (record == 15) out.push_back(2);  // of the primitive Byte
    out.resize(out.size() + count, record == 15 ? 0 : 10);
    out.push_back(11);
    return out;
}

TEST(DictionaryCodec, BoundsWhatAStoredTextMayMakeTheReaderAllocate) {
    // Some 56 bytes of graph per claimed element: 3 Mi of them pass the cap, in a stream under its own.
    const std::size_t elements = std::size_t{3} << 20;
    // Checks the premise of the cases: with 56 bytes a value, 3145728 elements need 168 MiB, past
    // the 128 MiB the message names.
    ASSERT_GT(elements * sizeof(nrbf::Value), nrbf::kMaxGraphBytes);
    // The 64 bytes leave room for what surrounds the elements: 17 of header, 9 of array head, at
    // most 1 of element type and 1 of end record. The stream thus stays under its own limit and
    // the graph limit must be what stops it.
    ASSERT_LT(elements + 64, nrbf::kMaxStreamBytes);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    const Case cases[] = {
        {"an array of one-byte primitives", arrayOfOneByteElements(15, elements), "past 128 MiB of memory"},
        {"an array of null records", arrayOfOneByteElements(16, elements), "past 128 MiB of memory"},
        {"a stream past the longest", Bytes(nrbf::kMaxStreamBytes + 1, 0), "none is longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(readDictionaryStream(c.bytes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        error.clear();
        // The list reader must stop at the same limits with the same messages, before it gets to
        // judge the type of the root.
        EXPECT_FALSE(readIntListStream(c.bytes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A text too long for any stored value is turned down before it is decoded.
    const std::string huge(27'000'000, 'A');
    std::string error;
    EXPECT_FALSE(decodeDictionaryText(huge, error));
    EXPECT_NE(error.find("a stored text of 27000000 characters"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(decodeStringListText(huge, error));
    EXPECT_NE(error.find("a stored text of 27000000 characters"), std::string::npos) << error;

    // A table far larger than the game keeps still reads within both bounds.
    StringIntDictionary big;
    // The keys are distinct, so this makes 100000 entries, and the comparison below also covers
    // their order.
    for (int i = 0; i < 100'000; i++) big.set("key" + std::to_string(i), i);
    std::string text = encodeDictionaryText(big);
    auto back = decodeDictionaryText(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->entries(), big.entries());
}

// Each row gives a key count at which the table grows and its bucket count after that. Keys are
// only added, never removed, so the rows must come in rising order of key count.
TEST(StringIntDictionary, GrowsItsBucketsLikeTheRuntime) {
    std::vector<Row> rows = vectorRows("buckets.txt");
    ASSERT_GE(rows.size(), 10u);
    StringIntDictionary table;
    EXPECT_EQ(table.bucketCount(), 0);
    std::int32_t count = 0, previous = 0;
    for (const Row& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        const int target = std::stoi(row[1]);
        auto add = [&] {
            count++;
            table.set("k" + std::to_string(count), count);
        };
        while (count < target - 1) add();
        // One key short of the target the table must still have the size from the row before; the
        // next key alone must trigger the growth. This catches growing too early as well as too
        // late.
        EXPECT_EQ(table.bucketCount(), previous) << "with " << count << " keys";
        add();
        EXPECT_EQ(table.bucketCount(), std::stoi(row[2])) << "with " << count << " keys";
        previous = table.bucketCount();
    }
}

// Looks through PATH in order and returns the first executable match, or an empty string when
// there is none or PATH is unset.
std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::filesystem::path candidate = std::filesystem::path(dir) / name;
        // An empty entry in PATH is skipped and not taken as the current directory.
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

// Tables beyond the vectors: a long mixed history, growth past 919 buckets, odd keys.
std::vector<StringIntDictionary> crossCheckTables() {
    std::vector<StringIntDictionary> tables;
    for (const TableVector& v : tableVectors()) {
        if (v.form == "table") tables.push_back(replay(v));
    }
    StringIntDictionary mixed;
    // A fixed seed gives the same history on each run. The arithmetic is unsigned, so its overflow
    // wraps by definition.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 3000; i++) {
        seed = seed * 1103515245u + 12345u;
        // Keys come from only 400 names over 3000 steps, and about a third of the steps remove.
        // Names are therefore overwritten, removed and added again, which exercises reuse of freed
        // slots.
        std::string key = "m" + std::to_string((seed >> 8) % 400);
        if ((seed >> 4) % 3 == 0) {
            mixed.remove(key);
        } else {
            mixed.set(key, static_cast<std::int32_t>(seed));
        }
    }
    tables.push_back(mixed);
    StringIntDictionary big;
    for (int i = 0; i < 1000; i++) big.set("big" + std::to_string(i), -i);
    tables.push_back(big);
    StringIntDictionary odd;
    // A key of 5000 bytes needs two length bytes. The next ones hold characters of three and four
    // bytes in UTF-8, the latter a surrogate pair in UTF-16, and then the empty key. Keys here
    // must not contain a line break, because the reader's output is parsed line by line.
    odd.set(std::string(5000, 'y'), 1);
    odd.set("\xe3\x82\xb9\xe3\x82\xb3\xe3\x82\xa2", 2);
    odd.set("\xf0\x9f\x8e\xae", 3);
    odd.set("", 4);
    odd.set("a key with spaces", 5);
    tables.push_back(odd);
    return tables;
}

// The runtime's own reader must read our text to the same entries, including for tables whose bytes
// the vectors do not pin down.
TEST(DictionaryCodec, RuntimeReadsWhatWeWrite) {
    std::string mono = findProgram("mono"), mcs = findProgram("mcs");
    // Without the tools the test is skipped on a developer's machine but fails in CI, so the
    // cross-check cannot silently drop out there.
    if (mono.empty() || mcs.empty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "mono and mcs (Debian package mono-devel) are needed in CI";
        GTEST_SKIP() << "mono is not installed";
    }
    eng::test::TempDir dir;
    std::string source =
        (std::filesystem::path(ST_TEST_DATA_DIR) / "../../../tools/dotnet/ReadTable.cs").string();
    std::string exe = (dir / "ReadTable.exe").string();
    eng::test::ProcessResult built = eng::test::runProcess(mcs, {"-nologo", "-out:" + exe, source});
    ASSERT_EQ(built.exitCode, 0) << built.output;

    std::vector<StringIntDictionary> tables = crossCheckTables();
    std::string input;
    // One Base64 text per line, in the order of the tables; the results are matched to them by
    // position.
    for (const auto& t : tables) input += encodeDictionaryText(t) + "\n";
    std::filesystem::path inputFile = dir.write("tables.txt", input);
    eng::test::ProcessResult read = eng::test::runProcess(mono, {exe, inputFile.string()});
    ASSERT_EQ(read.exitCode, 0) << read.output.substr(0, 2000);

    // Begins with one open list. Each "end" line closes the current list and opens another, so two
    // tables leave three lists, the last of them empty and removed after the loop.
    std::vector<Entries> seen(1);
    std::stringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the last tab, since the number holds none, so a key may contain tabs. An entry
        // line has a tab and so is never equal to "end", whatever its key.
        std::size_t tab = line.rfind('\t');
        if (line == "end") {
            seen.emplace_back();
        } else if (tab != std::string::npos) {
            seen.back().push_back({line.substr(0, tab), std::stoi(line.substr(tab + 1))});
        } else {
            ADD_FAILURE() << line;
        }
    }
    seen.pop_back();
    // Must stop the test on a mismatch, as the loop below indexes both vectors by the same number.
    ASSERT_EQ(seen.size(), tables.size());
    for (std::size_t i = 0; i < tables.size(); i++) EXPECT_EQ(seen[i], tables[i].entries()) << "table " << i;
}

TEST(Base64, MatchesTheStandardVectors) {
    // One, two and three bytes over a group of three cover both paddings and none: the byte 66
    // splits into 25 and 32, written Zg, plus two padding signs. The last case passes its length
    // because the text would otherwise end at its zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, encoded] : cases) {
        Bytes bytes(plain.begin(), plain.end());
        EXPECT_EQ(encodeBase64(bytes), encoded);
        std::string error;
        EXPECT_EQ(decodeBase64(encoded, error), bytes) << encoded << ": " << error;
    }
    Bytes all;
    for (int i = 0; i < 256; i++) all.push_back(static_cast<std::uint8_t>(i));
    std::string error;
    EXPECT_EQ(decodeBase64(encodeBase64(all), error), all);
}

TEST(Base64, RejectsAnythingElse) {
    // "Zh==" and "Zm9=" have the right shape, but the bits left over in their last character are
    // not zero. Refusing them means each byte sequence has a single accepted text. The cases with
    // - and _ use the URL alphabet, which is not accepted either.
    const char* cases[] = {
        "Zg=",      "Zg",       "Zg===", "====", "Z===", "Zm9v\n", "Zm 9v",
        "Zm9v====", "Zg==Zg==", "Zh==",  "Zm9=", "Zm-v", "Zm_v",   "Zm9v\r\n",
    };
    for (const char* c : cases) {
        std::string error;
        EXPECT_FALSE(decodeBase64(c, error)) << c;
        EXPECT_FALSE(error.empty()) << c;
    }
    std::string error;
    // The length is given so that the zero byte lies inside the text and does not end it.
    EXPECT_FALSE(decodeBase64(std::string_view("Zm\0v", 4), error));
}

// Sets TZ for the scope of a test and puts the old value back.
class TimeZoneScope {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. tzset
    // is called explicitly because localtime_r need not read TZ again by itself.
    explicit TimeZoneScope(const std::string& zone) {
        const char* old = std::getenv("TZ");
        if (old) old_ = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    // An unset variable is removed again and not set to an empty text, since those two mean
    // different zones.
    ~TimeZoneScope() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would put the old zone back a second time, possibly in the middle of another scope.
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    // Empty when TZ was not set at all.
    std::optional<std::string> old_;
};

// Bits 0 to 2 are cast straight to the kind, while 3 becomes Local with the daylight flag set.
DotNetDate dateOfKindBits(std::int64_t ticks, int bits) {
    // The runtime's bits 3 mark a local time read as the daylight one of a repeated hour.
    return {ticks, bits == 3 ? DotNetDate::Kind::Local : static_cast<DotNetDate::Kind>(bits), bits == 3};
}

// Whether the C library gives a zone offset of whole minutes around that time. Before standard time
// (local mean time) it gives seconds, where the runtime keeps whole minutes.
bool wholeMinuteOffset(std::int64_t ticks) {
    std::time_t t =
        static_cast<std::time_t>((ticks - DotNetDate::kUnixEpochTicks) / DotNetDate::kTicksPerSecond);
    // The ticks are treated as if they were UTC, so the moment looked up can be off by the zone's
    // offset; that is close enough to tell which era applies. An offset of 32400 seconds passes,
    // one of 33539 does not, and a failed lookup counts as not whole.
    std::tm tm{};
    return localtime_r(&t, &tm) && tm.tm_gmtoff % 60 == 0;
}

TEST(DotNetDate, MatchesTheRuntimeUnderEachTimeZone) {
    std::vector<Row> rows = vectorRows("dates.txt");
    ASSERT_GE(rows.size(), 80u);
    std::set<std::string> zones;
    int exact = 0;
    for (const Row& row : rows) {
        ASSERT_EQ(row.size(), 10u);
        const std::string& zone = row[1];
        SCOPED_TRACE(zone + " " + row[2]);
        // Lives for one row, so each row is checked under its own zone. It has to come before any
        // conversion below.
        TimeZoneScope tz(zone);
        zones.insert(zone);
        DotNetDate date = dateOfKindBits(std::stoll(row[4]), std::stoi(row[3]));
        const std::int64_t binary = std::stoll(row[5]);
        // What the runtime got on reading its own binary form back. It is kept apart from the
        // original date because the two can differ, and both the binary and the ISO reader are
        // held to this one.
        const DotNetDate back = dateOfKindBits(std::stoll(row[7]), std::stoi(row[6]));
        std::string error;
        std::optional<DotNetDate> ours = DotNetDate::fromBinaryText(row[5], error);
        ASSERT_TRUE(ours) << error;
        if (date.kind == DotNetDate::Kind::Local && !wholeMinuteOffset(date.ticks)) {
            // Local mean time: within a minute of the runtime, and always a valid date.
            std::int64_t diff = date.toBinary() - binary;
            // Both sides carry the same kind bits, so the difference of the binary values is a
            // difference in ticks, and it must stay under 60 seconds.
            EXPECT_LT(std::abs(diff), 60 * DotNetDate::kTicksPerSecond);
            EXPECT_EQ(ours->kind, DotNetDate::Kind::Local);
            continue;
        }
        EXPECT_EQ(date.toBinary(), binary);
        EXPECT_EQ(*ours, back);
        EXPECT_EQ(date.toIsoText(), row[8]);
        EXPECT_EQ(DotNetDate::fromIsoText(row[8], error), back) << error;
        if (row[9] != "-") {
            std::int64_t unix = std::stoll(row[9]);
            EXPECT_EQ(date.toUnixSeconds(), unix);
            // Unix seconds carry no fraction, so the way back is only checked for dates on a whole
            // second.
            if (back.ticks % DotNetDate::kTicksPerSecond == 0) {
                EXPECT_EQ(DotNetDate::fromUnixSeconds(unix, back.kind), back);
            }
        }
        exact++;
    }
    EXPECT_GE(zones.size(), 2u);
    // Rows under local mean time skip the exact checks, so this makes sure that enough rows went
    // through them.
    EXPECT_GE(exact, 70);
}

TEST(DotNetDate, LocalConversionsFollowTheZoneOfTheMoment) {
    // The same stored instant reads as a different wall time in each zone; TZ is read on every call.
    const std::int64_t stored = -8592548625654775808;  // 2000-01-01 16:32 UTC, local kind
    // The top bit marks the local kind and the rest are UTC ticks: -2^63 + 630823411200000000 is
    // the stored number. Reading adds the zone's offset to the wall time, and writing must take it
    // off again to give the same number in each zone.
    const std::pair<const char*, const char*> cases[] = {
        {"UTC", "2000-01-01T16:32:00+00:00"},
        {"Asia/Tokyo", "2000-01-02T01:32:00+09:00"},
        {"America/New_York", "2000-01-01T11:32:00-05:00"},
        {"Europe/Berlin", "2000-01-01T17:32:00+01:00"},
    };
    for (const auto& [zone, iso] : cases) {
        TimeZoneScope tz(zone);
        std::string error;
        auto date = DotNetDate::fromBinary(stored, error);
        ASSERT_TRUE(date) << error;
        EXPECT_EQ(date->toIsoText(), iso) << zone;
        EXPECT_EQ(date->toBinary(), stored) << zone;
    }
}

TEST(DotNetDate, ReadsOnlyStrictDecimalText) {
    // Leading zeros and "-0" are accepted. The two ends of the 64-bit range are tested with their
    // neighbours one step outside, and the twenty nines would not fit even an unsigned 64-bit
    // number.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"0", 0},
        {"007", 7},
        {"-0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"--1", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        std::string error;
        EXPECT_EQ(parseInt64Text(text, error), value) << "'" << text << "'";
        if (!value) {
            EXPECT_FALSE(error.empty()) << text;
        }
    }
}

TEST(DotNetDate, RejectsDatesPastTheRange) {
    TimeZoneScope tz("UTC");
    const std::int64_t past = DotNetDate::kMaxTicks + 1;
    // One tick past the end with the kind bits clear, the same with bit 62 set, which marks UTC,
    // and the largest number the 62 tick bits can hold.
    for (std::int64_t binary : {past, past | (std::int64_t{1} << 62), std::int64_t{0x3FFF'FFFF'FFFF'FFFF}}) {
        std::string error;
        EXPECT_FALSE(DotNetDate::fromBinary(binary, error)) << binary;
        EXPECT_NE(error.find("9999"), std::string::npos) << error;
    }
    // The top of the local range, far outside what a 32-bit clock holds, still reads.
    std::string error;
    auto local = DotNetDate::fromBinary(
        static_cast<std::int64_t>(0x8000'0000'0000'0000u | DotNetDate::kMaxTicks), error);
    ASSERT_TRUE(local) << error;
    EXPECT_EQ(local->ticks, DotNetDate::kMaxTicks);
    // One second past each end: 253402300800 is the start of the year 10000, and -62135596801 the
    // last second before the year 1.
    EXPECT_FALSE(DotNetDate::fromUnixSeconds(253402300800, DotNetDate::Kind::Utc));
    EXPECT_FALSE(DotNetDate::fromUnixSeconds(-62135596801, DotNetDate::Kind::Utc));
}

TEST(DotNetDate, IsoTextRoundTripsAndRejectsOtherForms) {
    TimeZoneScope tz("Asia/Tokyo");
    // Covers the three endings: none for an unspecified kind, Z for UTC, and an offset for local.
    // The +09:00 text only comes back unchanged because it matches the zone set above.
    const char* good[] = {"2000-02-29T00:00:00", "0001-01-01T00:00:00Z", "9999-12-31T23:59:59.9999999Z",
                          "2021-06-15T08:09:10.5Z", "2000-01-01T16:32:00+09:00"};
    for (const char* t : good) {
        std::string error;
        auto d = DotNetDate::fromIsoText(t, error);
        ASSERT_TRUE(d) << t << ": " << error;
        EXPECT_EQ(d->toIsoText(), t);
    }
    std::string error;
    // An offset other than the zone's is converted: 08:32 at +01:00 is 07:32 UTC, which is 16:32
    // in Tokyo.
    EXPECT_EQ(DotNetDate::fromIsoText("2000-01-01T08:32:00+01:00", error)->toIsoText(),
              "2000-01-01T16:32:00+09:00");
    // Includes a 29 February in a common year, a day and a year of zero, a dot with no digits
    // after it, and eight decimals where a tick allows seven.
    const char* bad[] = {
        "2000-13-01T00:00:00",
        "2001-02-29T00:00:00",
        "2000-01-00T00:00:00",
        "0000-01-01T00:00:00",
        "2000-01-01 16:32:00",
        "2000-01-01T24:00:00",
        "2000-01-01T16:60:00",
        "2000-01-01T16:32:00.",
        "2000-01-01T16:32:00.12345678",
        "2000-01-01T16:32:00+1:00",
        "2000-01-01T16:32:00Zjunk",
        "2000-1-01T16:32:00",
        "",
    };
    for (const char* t : bad) {
        EXPECT_FALSE(DotNetDate::fromIsoText(t, error)) << t;
    }
}

TEST(Decimal128, MatchesTheRuntimeText) {
    std::vector<Row> rows = vectorRows("decimals.txt");
    ASSERT_GE(rows.size(), 20u);
    for (const Row& row : rows) {
        ASSERT_EQ(row.size(), 8u);
        SCOPED_TRACE(row[1]);
        // The three number words are stored in decimal, but the flags word in hexadecimal, hence
        // the base as an argument.
        auto word = [](const std::string& s, int base) {
            return static_cast<std::uint32_t>(std::stoul(s, nullptr, base));
        };
        auto value =
            Decimal128::fromBits(word(row[3], 10), word(row[4], 10), word(row[5], 10), word(row[6], 16));
        // Same number words, but with the flags the runtime had after parsing the text. Parsing is
        // compared with this value and not with the original.
        auto readBack =
            Decimal128::fromBits(word(row[3], 10), word(row[4], 10), word(row[5], 10), word(row[7], 16));
        ASSERT_TRUE(value && readBack);
        EXPECT_EQ(value->toString("."), row[1]);
        EXPECT_EQ(value->toString(","), row[2]);
        std::string error;
        EXPECT_EQ(Decimal128::parse(row[1], ".", error), readBack) << error;
        EXPECT_EQ(Decimal128::parse(row[2], ",", error), readBack) << error;
    }
}

TEST(Decimal128, TextRoundTripsWithEachSeparator) {
    // Trailing zeros are part of the value and must survive, as in 1.50. The 29-digit number is
    // 2^96 - 1, the largest the three words hold, and the smallest fraction uses all 28 decimals.
    const std::pair<const char*, const char*> cases[] = {
        {"1.50", "."},
        {"-0,001", ","},
        {"79228162514264337593543950335", "."},
        {"-7.9228162514264337593543950335", "."},
        {"0,0000000000000000000000000001", ","},
        {"12\xd9\xab"
         "5",
         "\xd9\xab"},  // a separator of two bytes
        {"100", ","},
    };
    for (const auto& [text, separator] : cases) {
        std::string error;
        auto d = Decimal128::parse(text, separator, error);
        ASSERT_TRUE(d) << text << ": " << error;
        EXPECT_EQ(d->toString(separator), text);
    }
    std::string error;
    // Zeros that do not fit are dropped from the end: a 29th decimal here. In the next check, 28
    // nines with a further digit would pass 2^96 - 1.
    EXPECT_EQ(Decimal128::parse("1.00000000000000000000000000000", ".", error)->toString("."),
              "1.0000000000000000000000000000");
    EXPECT_EQ(Decimal128::parse("9999999999999999999999999999.0", ".", error)->toString("."),
              "9999999999999999999999999999");
    EXPECT_EQ(Decimal128::parse("1.", ".", error)->toString("."), "1");
    EXPECT_EQ(Decimal128::parse(".5", ".", error)->toString("."), "0.5");
}

TEST(Decimal128, RejectsOtherText) {
    // Near the limits, a non-zero digit that does not fit is refused and not rounded away: 2^96
    // itself, a 1 in the 29th decimal, and one digit too many after the largest number.
    const std::pair<const char*, const char*> cases[] = {
        {"", "."},
        {"-", "."},
        {".", "."},
        {"1.2.3", "."},
        {"1,5", "."},
        {"1.5", ","},
        {"+1", "."},
        {" 1", "."},
        {"1 ", "."},
        {"1e5", "."},
        {"--1", "."},
        {"0x1", "."},
        {"79228162514264337593543950336", "."},
        {"0.00000000000000000000000000001", "."},
        {"7.92281625142643375935439503351", "."},
    };
    for (const auto& [text, separator] : cases) {
        std::string error;
        EXPECT_FALSE(Decimal128::parse(text, separator, error)) << "'" << text << "'";
        EXPECT_FALSE(error.empty()) << text;
    }
    // The scale sits in the flags from bit 16 and may not exceed 28; the second call sets a low
    // flag bit that has to be zero.
    EXPECT_FALSE(Decimal128::fromBits(1, 0, 0, 29u << 16));
    EXPECT_FALSE(Decimal128::fromBits(1, 0, 0, 1));
}

// The separator is the player's, named by the environment as the C library orders it; the process's
// own numeric locale plays no part.
TEST(Decimal128, UsesTheSeparatorOfThePlayersNumericLocale) {
    // Copied into a string, because a later setlocale call may overwrite the text its result
    // points to.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "C"));
    // 150 with two decimals and a minus sign, so -1.50. The trailing zero shows that only the
    // separator changes between locales.
    Decimal128 d{150, 0, 0, 2, true};
    {
        auto player = test::playerLocale("C");
        EXPECT_EQ(d.toString(), "-1.50");
    }
    // Where the German locale is not installed, the cases below are left out and only the plain
    // "C" result is checked.
    if (test::localeInstalled("de_DE.UTF-8")) {
        struct Case {
            const char* lcAll;
            const char* lcNumeric;
            const char* lang;
            const char* text;
        };
        const Case cases[] = {
            {"de_DE.UTF-8", nullptr, nullptr, "-1,50"},
            {nullptr, "de_DE.UTF-8", "C", "-1,50"},
            {nullptr, nullptr, "de_DE.UTF-8", "-1,50"},
            {"C", "de_DE.UTF-8", "de_DE.UTF-8", "-1.50"},     // LC_ALL wins
            {nullptr, "C.UTF-8", "de_DE.UTF-8", "-1.50"},     // then LC_NUMERIC
            {"xx_NOWHERE.UTF-8", nullptr, nullptr, "-1.50"},  // a locale that is not installed
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "-") + " LC_NUMERIC=" +
                         (c.lcNumeric ? c.lcNumeric : "-") + " LANG=" + (c.lang ? c.lang : "-"));
            test::ScopedEnvironment env{{"LC_ALL", c.lcAll}, {"LC_NUMERIC", c.lcNumeric}, {"LANG", c.lang}};
            EXPECT_EQ(d.toString(), c.text);
            std::string error;
            EXPECT_EQ(Decimal128::parse(c.text, error), d) << error;
            // The conversions must leave the process's own locale as it was, so this is checked
            // after each case.
            EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(BoolText, StoresTrueAsTheKeyAndReadsAnyTextAsTrue) {
    EXPECT_EQ(boolToText(true, "SoundOn"), "SoundOn");
    EXPECT_EQ(boolToText(false, "SoundOn"), "");
    // Only the empty text is false. Even "0" and "false" read as true, so a false value must be
    // stored as no text at all.
    const std::pair<const char*, bool> cases[] = {
        {"SoundOn", true}, {"", false}, {"0", true}, {"false", true}};
    for (const auto& [text, value] : cases) EXPECT_EQ(boolFromText(text), value) << "'" << text << "'";
}

}  // namespace
}  // namespace st
