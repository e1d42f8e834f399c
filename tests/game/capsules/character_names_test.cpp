/*
 * Checks the table of character names, first as data and then as the game shows it. The
 * CharacterNames tests look for gaps and repeats, compare the English names with the list the art
 * is drawn from, and try the choice of a form by device language. The NamesOnScreen tests run the
 * capsule machine and the collection and compare their labels with the same table, so a wrong
 * label there points to the screen and not to the data.
 */
#include "game/data/settings/character_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/capsules/character_name.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

using nlohmann::json;

// Pairs a language code with the member of CharacterName that holds its form, so one loop can read
// all the forms through the pointer.
struct Form {
    const char* language;
    std::string_view CharacterName::*name;
};
constexpr Form kForms[] = {{"ja", &CharacterName::ja},
                           {"en", &CharacterName::en},
                           {"zh-Hans", &CharacterName::zhHans},
                           {"zh-Hant", &CharacterName::zhHant}};

// A missing name leaves an empty plate; two characters of one name cannot be told apart.
TEST(CharacterNames, EveryCharacterHasItsOwnNameInEveryLanguage) {
    for (const Form& form : kForms) {
        std::map<std::string_view, int> seen;
        for (int id = 1; id <= 63; ++id) {
            const CharacterName* names = characterNames(id);
            ASSERT_NE(names, nullptr) << "character " << id;
            const std::string_view name = names->*form.name;
            EXPECT_FALSE(name.empty()) << "character " << id << " has no " << form.language << " name";
            // emplace() leaves an existing entry in place, so for a repeated name it->second is
            // the earlier character and the message can name both.
            auto [it, fresh] = seen.emplace(name, id);
            EXPECT_TRUE(fresh) << form.language << ": characters " << it->second << " and " << id
                               << " are both '" << name << "'";
        }
    }
    EXPECT_EQ(kNamedCharacters, 63);
    // Ids run from 1 to 63; the numbers just outside give null, not a neighbour's name.
    for (int id : {-1, 0, 64}) EXPECT_EQ(characterNames(id), nullptr) << id;
}

// The recipes draw each character as what its name says; the two lists must not drift apart.
TEST(CharacterNames, TheEnglishNamesAreTheOnesTheArtIsDrawnAs) {
    std::ifstream in(std::filesystem::path(ST_SOURCE_CONTENT_DIR) / "Art/characters.json");
    ASSERT_TRUE(in.good());
    const json art = json::parse(in)["characters"];
    // The loop below looks only at the ids the art lists, so the count is checked first; a
    // character dropped from the art would otherwise go unnoticed.
    ASSERT_EQ(art.size(), 63u);
    for (const auto& c : art) {
        const int id = c["id"];
        const CharacterName* names = characterNames(id);
        ASSERT_NE(names, nullptr) << id;
        EXPECT_EQ(c["name"].get<std::string>(), names->en) << "character " << id;
    }
}

// Region tags lead to a script: zh-CN to the simplified form, zh-TW and zh-HK to the traditional
// one. A bare "zh", an unsupported "ko" and an empty language all fall back to English.
TEST(CharacterNames, TheDeviceLanguagePicksTheNameAsItPicksPictures) {
    const struct {
        const char* device;
        std::string_view CharacterName::*expected;
    } cases[] = {
        {"ja", &CharacterName::ja},          {"ja-JP", &CharacterName::ja},
        {"en", &CharacterName::en},          {"en-GB", &CharacterName::en},
        {"ko", &CharacterName::en},          {"zh", &CharacterName::en},
        {"zh-Hans", &CharacterName::zhHans}, {"zh-CN", &CharacterName::zhHans},
        {"zh-Hant", &CharacterName::zhHant}, {"zh-TW", &CharacterName::zhHant},
        {"zh-HK", &CharacterName::zhHant},   {"", &CharacterName::en},
    };
    for (const auto& c : cases)
        for (int id : {1, 37, 63})
            EXPECT_EQ(localizedCharacterName(id, c.device), characterNames(id)->*c.expected)
                << "'" << c.device << "', character " << id;
    // Outside 1 to 63 the text is empty, although characterNames() gives null there.
    EXPECT_EQ(localizedCharacterName(0, "ja"), "");
    EXPECT_EQ(localizedCharacterName(64, "en"), "");
}

/// The real capsule machine and collection, in a chosen device language.
class NamesOnScreen : public GameRun {
protected:
    void begin(const std::string& language) {
        // Set before start(), so the first scene already comes up in that language.
        engine().platform().systemLanguage = language;
        start("Title");
        frames(1);
    }
    std::string label(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        EXPECT_NE(o, nullptr) << path;
        eng::Label* l = o ? o->getComponent<eng::Label>() : nullptr;
        EXPECT_NE(l, nullptr) << path;
        // Functions that return a value cannot use ASSERT, so a missing label is reported above
        // and gives a text that is no character's name.
        return l ? l->text : "<none>";
    }
};

TEST_F(NamesOnScreen, TheCapsuleResultNamesTheCharacterDrawn) {
    begin("ja");
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.language);
        // The language changes while the game runs; entering Gacha again must be enough for the
        // name to follow it.
        engine().platform().systemLanguage = form.language;
        // Topped up in each round, so the coins spent on earlier draws cannot make a later one
        // fail.
        UserData::coinCount(200);
        PrefsUtility::Save("key_is_first_gacha", 198);
        moveTo("Gacha");
        frames(2);
        click("Canvas/Machine/Body");
        const int drawn = UserData::getCurrentPlayer();
        // Character 1 is owned from the start, so a draw must have moved the current character to
        // 2 or above.
        ASSERT_GE(drawn, 2);
        frames(60 * 5);  // the pop-up is open
        EXPECT_EQ(label("Canvas/ResultPopUp/Panel/Name"), characterNames(drawn)->*form.name);
        moveTo("Title");
    }
}

TEST_F(NamesOnScreen, TheCollectionNamesTheChosenCharacterAndFollowsAChoice) {
    begin("zh-Hant");
    // Unlocked before the scene is entered, while character 1 stays the chosen one; the plate
    // therefore starts with name 1 and changes with the tap.
    UserData::setUnLockPlayer(37, true);
    moveTo("Collection");
    frames(2);
    const std::string name = "Canvas/Contents/Characters/NamePlate/Name";
    EXPECT_EQ(label(name), characterNames(1)->zhHant);
    click("Canvas/Contents/Characters/Grid/Cell37");
    frames(1);
    ASSERT_EQ(UserData::getLastUsePlayer(), 37);
    EXPECT_EQ(label(name), characterNames(37)->zhHant);
    click("Canvas/Contents/Characters/Grid/Cell2");  // not owned: the choice stays
    frames(1);
    EXPECT_EQ(label(name), characterNames(37)->zhHant);
}

}  // namespace
}  // namespace st::test
