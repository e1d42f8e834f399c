#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/pref_transfer.h"

namespace eng {
namespace {

// A dump of `count` int keys "K0".."K{count-1}", with `tail` as its last members.
std::string dumpOf(int count, const std::string& tail = "") {
    std::string text = "{";
    for (int i = 0; i < count; i++)
        text += (i ? ",\n" : "") + std::string("\"K") + std::to_string(i) +
                "\": {\"slot\": \"int\", \"raw\": " + std::to_string(i) + "}";
    return text + tail + "}";
}

TEST(PrefDumpParse, TheLimitsHoldAnywhereInADumpOfManyKeys) {
    const std::string deep = std::string(64, '[') + std::string(64, ']');
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // "" when it parses
    };
    const Case cases[] = {
        {"100,000 keys", dumpOf(100000), ""},
        {"the first key again at the end", dumpOf(100000, R"(, "K0": {"slot": "int", "raw": 1})"),
         "key \"K0\": the key is given twice"},
        {"a member given twice in the last entry",
         dumpOf(100000, R"(, "last": {"slot": "int", "raw": 1, "slot": "int"})"),
         "key \"last\": member \"slot\" is given twice"},
        {"a value too deep in the last entry", dumpOf(100000, R"(, "last": {"decoded": )" + deep + "}"),
         "values nest more than 64 deep"},
        {"a value as deep as allowed", dumpOf(10, R"(, "last": {"decoded": )" + deep.substr(1, 126) + "}"),
         ""},
        {"a repeat before the text breaks off", dumpOf(10, R"(, "K3": 1, )"),
         "key \"K3\": the key is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json dump;
        std::string error = "left over";
        bool parsed = parsePrefDump(c.text, dump, error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(parsed, !*c.error);
        if (parsed && std::string(c.name) == "100,000 keys") {
            ASSERT_EQ(dump.size(), 100000u);
            EXPECT_EQ(dump["K99999"]["raw"], 99999);
        }
    }
}

TEST(PrefDumpParse, TextThatIsNotJsonFailsWithoutAKeyNamed) {
    for (const std::string& text :
         {std::string(""), dumpOf(1000, ","), dumpOf(3).substr(10), std::string("{} x")}) {
        SCOPED_TRACE(text.substr(0, 40));
        nlohmann::json dump;
        std::string error = "left over";
        EXPECT_FALSE(parsePrefDump(text, dump, error));
        EXPECT_EQ(error, "");
    }
}

}  // namespace
}  // namespace eng
