/*
 * Checks the dialog wording: each known English text is looked up in the four picture languages,
 * and sample texts are then filled with an argument. The English text itself is the key, so a text
 * without an entry can be handed back as it came.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/layout/words.h"

namespace st {
namespace {

const PictureLanguage kLanguages[] = {PictureLanguage::Japanese, PictureLanguage::English,
                                      PictureLanguage::ChineseSimplified,
                                      PictureLanguage::ChineseTraditional};

// Resumes one character after each hit, so overlapping occurrences would count too. The parts
// searched for here are a placeholder and a line break, which cannot overlap themselves.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// The desktop dialogs' own words: English as they always were, the others translated, keeping the
// place of their argument and their line breaks.
TEST(DialogWordsTest, EveryDialogTextHasAFormInEveryLanguage) {
    const auto texts = words::dialogTexts();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GT(texts.size(), 20u);
    for (const std::string& english : texts) {
        SCOPED_TRACE(english);
        for (PictureLanguage language : kLanguages) {
            SCOPED_TRACE(static_cast<int>(language));
            // Passing the placeholder as its own argument leaves it visible in the result, so a
            // translation that lost or repeated it shows up in the count.
            std::string form = words::dialog(english, language, "{0}");
            EXPECT_FALSE(form.empty());
            EXPECT_EQ(count(form, "{0}"), count(english, "{0}"));
            EXPECT_EQ(count(form, "\n"), count(english, "\n"));
            if (language == PictureLanguage::English)
                EXPECT_EQ(form, english);
            else
                EXPECT_NE(form, english) << "left in English";
        }
    }
}

TEST(DialogWordsTest, ArgumentsGoInAndUnknownTextsStayAsTheyAre) {
    struct Case {
        const char* english;
        PictureLanguage language;
        const char* argument;
        const char* expected;
    };
    // The argument lands wherever the translation puts its placeholder, which may be mid-sentence
    // as in the Japanese row. "Board 7" and the empty text are not known, so they come back
    // unchanged instead of failing or turning empty.
    const Case cases[] = {
        {"The video ends in {0} s", PictureLanguage::English, "5", "The video ends in 5 s"},
        {"The video ends in {0} s", PictureLanguage::Japanese, "5", "あと 5 秒で終わります"},
        {"Enjoying {0}?", PictureLanguage::ChineseTraditional, "StackTumble", "喜歡StackTumble嗎？"},
        {"and {0} more boards", PictureLanguage::ChineseSimplified, "6", "还有 6 个"},
        {"Close", PictureLanguage::Japanese, "", "閉じる"},
        {"Board 7", PictureLanguage::Japanese, "", "Board 7"},
        {"", PictureLanguage::ChineseSimplified, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(words::dialog(c.english, c.language, c.argument), c.expected);
    }
}

}  // namespace
}  // namespace st
