#include "engine/platform/system.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(BrowserLanguage, TagsMapToTheGamesLanguages) {
    const std::pair<const char*, const char*> cases[] = {{"ja", "ja"},
                                                         {"ja-JP", "ja"},
                                                         {"en-US", "en"},
                                                         {"zh-TW", "zh-Hant"},
                                                         {"zh-HK", "zh-Hant"},
                                                         {"zh-Hant", "zh-Hant"},
                                                         {"zh-Hant-HK", "zh-Hant"},
                                                         {"zh-CN", "zh-Hans"},
                                                         {"zh-Hans-SG", "zh-Hans"},
                                                         {"zh", "zh-Hans"},
                                                         {"ko-KR", "ko"},
                                                         {"", "en"}};
    for (auto [tag, language] : cases) EXPECT_EQ(eng::languageFromTag(tag), language) << tag;
}

}  // namespace
