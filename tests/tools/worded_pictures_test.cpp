#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "tests/tools/art_tables.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using art_tables::pictureTable;

bool hasLetters(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80 || std::isalpha(c)) return true;  // any non-ASCII byte is part of a word here
    return false;
}

// Words written straight into a picture's arguments come in one language only; they belong in the
// phrase table, which has every form. Numbers and signs ("200", "×2") read the same everywhere.
TEST(WordedPictures, WordsComeFromThePhraseTableNotFromArguments) {
    for (const auto& p : pictureTable()["pictures"]) {
        const json args = p.value("args", json::object());
        if (!args.contains("text")) continue;
        const std::string text = args["text"];
        const bool sign = text == "×2";
        EXPECT_TRUE(sign || !hasLetters(text))
            << p["name"] << " draws the words '" << text << "' outside the phrase table";
    }
}

// A phrase drawn into a picture is drawn in all four forms, named as the localised components look
// them up: the base name in Japanese, "_en", "_cns" and "_cnt" after it, with the same size and atlas.
TEST(WordedPictures, EveryPhrasePictureComesInEveryLanguageForm) {
    struct Form {
        std::string lang, phrase;
        json size, in;
    };
    std::map<std::string, Form> byName;
    for (const auto& p : pictureTable()["pictures"]) {
        const json args = p.value("args", json::object());
        if (!args.contains("lang")) continue;
        byName[p["name"]] = {args["lang"], args.value("phrase", ""), p["size"], p["in"]};
    }
    const std::pair<const char*, const char*> forms[] = {{"_en", "en"}, {"_cns", "cns"}, {"_cnt", "cnt"}};
    int bases = 0;
    for (const auto& [name, base] : byName) {
        if (base.lang != "ja") continue;
        ++bases;
        for (const auto& [suffix, lang] : forms) {
            SCOPED_TRACE(name + suffix);
            auto it = byName.find(name + suffix);
            ASSERT_NE(it, byName.end()) << "the '" << lang << "' form of " << name << " is missing";
            EXPECT_EQ(it->second.lang, lang);
            // The logo's other forms draw no subtitle, so they name no phrase.
            if (!it->second.phrase.empty()) {
                EXPECT_EQ(it->second.phrase, base.phrase);
            }
            EXPECT_EQ(it->second.size, base.size);
            EXPECT_EQ(it->second.in, base.in);
        }
    }
    for (const auto& [name, form] : byName) {
        if (form.lang == "ja") continue;
        const std::string suffix = "_" + form.lang;
        ASSERT_TRUE(name.ends_with(suffix))
            << name << " is the '" << form.lang << "' form under another name";
        EXPECT_TRUE(byName.count(name.substr(0, name.size() - suffix.size())))
            << name << " has no Japanese base picture";
    }
    EXPECT_GT(bases, 40) << "the picture table was not read";
}

// The pictures a Chinese player saw in English: each is now drawn from a phrase in every form.
TEST(WordedPictures, ThePicturesOnceDrawnInOneLanguageHaveEveryForm) {
    std::set<std::string> names;
    for (const auto& p : pictureTable()["pictures"]) names.insert(p["name"]);
    for (const char* base : {"ads_big_banner", "ads_new", "ads_btn_go", "gacha_new", "gacha_tap",
                             "ending_text_30", "ending_text_60", "ending_text_Normal"})
        for (const char* suffix : {"", "_en", "_cns", "_cnt"})
            EXPECT_TRUE(names.count(std::string(base) + suffix)) << base << suffix << " is missing";
}

}  // namespace
