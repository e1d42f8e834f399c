/*
 * Checks a scan of JSON text that reports nesting beyond a limit, repeated keys and broken syntax
 * without mixing them up. Tables of texts are run through the scan with given limits, and the
 * reported fault is compared with the first one in the text. A fault does not end the syntax
 * check: text that is well formed still reports no syntax error, and text that breaks off after a
 * fault reports both. The expected syntax message is taken from nlohmann::json at run time.
 */
#include "engine/core/json_scan.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace eng {
namespace {

using Fault = JsonScan::Fault;

// Wraps `inner` in `depth` lists: lists(2, "1") gives [[1]], and lists(2) gives [[]].
std::string lists(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// `count` members "k0".."k{count-1}", then `tail` inside the same object.
std::string manyKeys(int count, const std::string& tail = "") {
    std::string text = "{";
    for (int i = 0; i < count; i++)
        text += "\"k" + std::to_string(i) + "\": {\"slot\": \"int\", \"raw\": 1},";
    // Each member written by the loop ends in a comma, so one more must follow for the text to
    // stay valid JSON: either `tail` or a filler.
    text += tail.empty() ? "\"last\": 0}" : tail + "}";
    return text;
}

TEST(JsonScan, DepthAndRepeatedKeysAreFoundWhereverTheyLie) {
    struct Case {
        const char* name;
        std::string text;
        // The first value is the greatest depth allowed, the second whether repeated keys are
        // refused.
        JsonScanLimits limits;
        Fault fault;
        // `key` is the repeated name, and `entry` is the top-level member it lies in, empty when
        // the top level is a list.
        std::string key = "", entry = "";
        bool topLevel = false;
    };
    // A value's depth is the number of lists and objects around it. With a limit of 4, five empty
    // lists pass because the innermost has four around it, while a scalar inside five lists is at
    // depth 5 and fails. A scalar at the top has depth 0, so it passes even a limit of 0.
    const Case cases[] = {
        {"lists as deep as allowed", lists(5), {4, false}, Fault::None},
        {"lists one deeper than allowed", lists(6), {4, false}, Fault::TooDeep},
        {"a scalar inside as many lists as allowed", lists(4, "1"), {4, false}, Fault::None},
        {"a scalar inside one list more", lists(5, "1"), {4, false}, Fault::TooDeep},
        {"members as deep as allowed", R"({"a": {"b": {}}})", {2, false}, Fault::None},
        {"a member one deeper", R"({"a": {"b": {"c": 1}}})", {2, false}, Fault::TooDeep},
        {"a scalar at the top", "7", {0, true}, Fault::None},
        {"30,000 lists", lists(30000), {1024, false}, Fault::TooDeep},
        {"a repeat at the top",
         R"({"a": 1, "b": 2, "a": 3})",
         {64, true},
         Fault::RepeatedKey,
         "a",
         "a",
         true},
        {"a repeat inside an entry",
         R"({"a": 1, "b": {"x": 1, "x": 2}})",
         {64, true},
         Fault::RepeatedKey,
         "x",
         "b"},
        {"a repeat deeper inside an entry",
         R"({"b": {"c": [{"x": 1, "x": 2}]}})",
         {64, true},
         Fault::RepeatedKey,
         "x",
         "b"},
        {"a repeat in a top-level list", R"([{"x": 1, "x": 2}])", {64, true}, Fault::RepeatedKey, "x", ""},
        {"sibling objects each have their own keys",
         R"({"a": {"x": 1}, "b": {"x": 1}, "c": [{"x": 1}, {"x": 2}]})",
         {64, true},
         Fault::None},
        {"a repeat is plain JSON when not refused", R"({"a": 1, "a": 2})", {64, false}, Fault::None},
        {"the first fault wins: too deep, then a repeat",
         R"({"a": [[[1]]], "a": 2})",
         {2, true},
         Fault::TooDeep},
        {"the first fault wins: a repeat, then too deep",
         R"({"a": 1, "a": [[[1]]]})",
         {2, true},
         Fault::RepeatedKey,
         "a",
         "a",
         true},
        {"a repeat after 100,000 keys",
         manyKeys(100000, R"("k99999": 2)"),
         {64, true},
         Fault::RepeatedKey,
         "k99999",
         "k99999",
         true},
        {"too deep after 100,000 keys",
         manyKeys(100000, "\"deep\": " + lists(65)),
         {64, true},
         Fault::TooDeep},
        {"100,000 keys, none repeated", manyKeys(100000), {64, true}, Fault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonScan scan = scanJson(c.text, c.limits);
        // These texts are all well formed, so no syntax error may be reported even where a fault
        // was found.
        EXPECT_EQ(scan.malformed, "");
        EXPECT_EQ(scan.fault, c.fault);
        EXPECT_EQ(scan.ok(), c.fault == Fault::None);
        if (c.fault != Fault::RepeatedKey) continue;
        EXPECT_EQ(scan.key, c.key);
        EXPECT_EQ(scan.topLevel, c.topLevel);
        // For a repeat at the top level the entry is not compared, so its value in those rows has
        // no effect.
        if (!c.topLevel) {
            EXPECT_EQ(scan.entry, c.entry);
        }
    }
}

TEST(JsonScan, MalformedTextGivesTheParsersOwnMessage) {
    struct Case {
        const char* name;
        std::string text;
        Fault fault;  // found before the text breaks off
    };
    const Case cases[] = {
        {"empty", "", Fault::None},
        {"a trailing comma", R"([{"name": "A"}, ])", Fault::None},
        {"cut short", R"({"a": [1, 2)", Fault::None},
        {"text after the value", R"({} {})", Fault::None},
        {"malformed after a value too deep", lists(3, "1") + ",", Fault::TooDeep},
        {"malformed after a repeat", R"({"a": 1, "a": 2, })", Fault::RepeatedKey},
        {"a repeat after the text broke off is never seen", R"({"a": 1 "a": 2})", Fault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        try {
            // The parser has to throw here. Its own text becomes the expectation, so the wording
            // and position are not spelled out in the table.
            nlohmann::json parsed = nlohmann::json::parse(c.text);
            ADD_FAILURE() << "the case is not malformed: " << parsed.dump();
        } catch (const nlohmann::json::parse_error& e) {
            expected = e.what();
        }
        // With a depth limit of 2, the 1 inside three lists is at depth 3, so that row has its
        // fault before the stray comma. In the last row the syntax breaks at the second "a", where
        // a comma is missing, so no repeat is recorded.
        JsonScan scan = scanJson(c.text, {2, true});
        EXPECT_EQ(scan.malformed, expected);
        EXPECT_EQ(scan.fault, c.fault);
        // Several rows have no fault at all, so ok() must also take the syntax error into account.
        EXPECT_FALSE(scan.ok());
    }
}

}  // namespace
}  // namespace eng
