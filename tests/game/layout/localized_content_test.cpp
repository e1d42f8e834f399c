#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/atlas.h"
#include "engine/assets/content.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/app/game_types.h"
#include "game/layout/language.h"
#include "game/screens/result_controller.h"
#include "game/tower/game.h"
#include "tests/support/test_engine.h"

namespace st::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJson(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    return in ? json::parse(in) : json::object();
}

/// The base names of the pictures that carry words: every phrase of the word table, and every
/// picture drawn from a phrase in its Japanese form (a tab's "on" state is a picture of its own).
std::set<std::string> wordedBases() {
    std::set<std::string> bases;
    const fs::path art = fs::path(ST_SOURCE_CONTENT_DIR) / "Art";
    const json texts = readJson(art / "texts.json"), pictures = readJson(art / "pictures.json");
    for (const auto& [key, forms] : texts["phrases"].items()) bases.insert(key);
    for (const auto& p : pictures["pictures"]) {
        const json args = p.value("args", json::object());
        if (args.contains("phrase") && args.value("lang", "") == "ja")
            bases.insert(p["name"].get<std::string>());
    }
    return bases;
}

/// The base name of `picture` when it is a picture with words in any of its forms, else "".
std::string baseOf(const std::set<std::string>& bases, const std::string& picture) {
    if (bases.count(picture)) return picture;
    for (const std::string suffix : {"_en", "_cns", "_cnt"})
        if (picture.ends_with(suffix)) {
            std::string base = picture.substr(0, picture.size() - suffix.size());
            if (bases.count(base)) return base;
        }
    return "";
}

std::vector<std::string> formsOf(const Language& component) {
    if (dynamic_cast<const MultiLanguages*>(&component)) return {"", "_en", "_cns", "_cnt"};
    return {"", "_en"};
}

/// The authored scenes and prefabs as the game loads them, built but never started, so every field
/// holds what the content says.
class LocalizedContent : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Resources::of(engine_).setRoots({ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
        registerGameTypes(eng::ComponentRegistry::of(engine_));
        ASSERT_EQ(eng::loadBuildList(engine_), "");
    }

    /// Every tree of every scene of the build and every prefab, with the file it comes from.
    void forEachTree(const std::function<void(const std::string&, const eng::SceneObject&)>& visit) {
        for (const std::string& name : engine_.buildScenes()) {
            auto& scene = scenes_.emplace_back(std::make_unique<eng::Scene>(name, 0));
            ASSERT_EQ(eng::loadSceneContent(engine_, *scene), "");
            for (eng::SceneObject* root : scene->roots()) visit("Scenes/" + name, *root);
        }
        std::vector<std::string> errors;
        for (const auto& prefab : resources().loadAll<eng::Prefab>("Prefab", &errors))
            visit(prefab->path(), prefab->prototype());
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    eng::Scene& scene(const std::string& name) {
        auto& scene = scenes_.emplace_back(std::make_unique<eng::Scene>(name, 0));
        EXPECT_EQ(eng::loadSceneContent(engine_, *scene), "");
        return *scene;
    }
    eng::Resources& resources() { return eng::Resources::of(engine_); }

    /// Every form `component` can choose for `base` exists where its object shows pictures: the
    /// sprite's atlas, and for the standalone image of a MultiLanguages the "Select/" pictures.
    void expectEveryForm(const std::string& where, const eng::SceneObject& o, const Language& component,
                         const std::string& base) {
        SCOPED_TRACE(where + ": '" + o.path() + "' shows '" + base + "'");
        const auto* sprite = o.getComponent<eng::Sprite>();
        const bool image = o.getComponent<eng::Image>() && dynamic_cast<const MultiLanguages*>(&component);
        EXPECT_TRUE(sprite || image) << "nothing on the object shows the localised picture";
        for (const std::string& form : formsOf(component)) {
            const std::string name = base + form;
            if (sprite) {
                ASSERT_TRUE(sprite->atlas) << "the sprite has no atlas";
                EXPECT_TRUE(sprite->atlas->frame(name))
                    << "'" << name << "' is not in " << sprite->atlas->path();
            }
            if (image) {
                std::string error;
                EXPECT_TRUE(resources().tryLoad<eng::Texture>("Select/" + name, error)) << error;
            }
        }
    }

private:
    eng::test::TestEngine engine_;
    std::vector<std::unique_ptr<eng::Scene>> scenes_;
};

// A picture with words on an element without a localised component shows Japanese to everyone; one
// form missing from the atlas shows an empty hole on the devices that choose it.
TEST_F(LocalizedContent, EveryPictureWithWordsFollowsTheLanguageInEveryForm) {
    const std::set<std::string> bases = wordedBases();
    int localized = 0;
    forEachTree([&](const std::string& file, const eng::SceneObject& root) {
        std::function<void(const eng::SceneObject&)> walk = [&](const eng::SceneObject& o) {
            const auto* component = o.getComponent<Language>();
            auto expectCarried = [&](const std::string& element, const std::string& picture) {
                const std::string base = baseOf(bases, picture);
                if (base.empty()) return;
                SCOPED_TRACE(file + ": '" + o.path() + "': " + element + " '" + picture + "'");
                // Language knows Japanese and English only: Chinese players would read English.
                const bool chooses = dynamic_cast<const MultiLanguages*>(component) != nullptr;
                EXPECT_TRUE(chooses) << "a picture with words and no MultiLanguages";
                if (chooses) {
                    EXPECT_EQ(component->baseName, base);
                }
            };
            if (const auto* sprite = o.getComponent<eng::Sprite>())
                expectCarried("sprite", sprite->spriteName);
            if (const auto* button = o.getComponent<eng::Button>())
                expectCarried("button", button->normalSprite);
            if (const auto* image = o.getComponent<eng::Image>(); image && image->texture)
                expectCarried("image", fs::path(image->texture->path()).filename().string());
            if (component) {
                ++localized;
                EXPECT_FALSE(component->baseName.empty())
                    << file << ": '" << o.path() << "' has no base name";
                expectEveryForm(file, o, *component, component->baseName);
            }
            for (const eng::SceneObject* child : o.children()) walk(*child);
        };
        walk(root);
    });
    EXPECT_GT(localized, 20) << "the scenes were not read";
}

// The names the game switches to at run time, on the elements it switches.
TEST_F(LocalizedContent, EveryNameTheGameSwitchesToExistsInEveryForm) {
    struct Switched {
        const eng::SceneObject* object;
        std::string what;
        std::vector<std::string> names;
    };
    std::vector<Switched> switched;

    eng::Scene& play = scene("Game");
    for (eng::SceneObject* root : play.roots()) {
        std::vector<Game*> games;
        root->getComponentsInChildren(games, true);
        for (Game* game : games)
            switched.push_back({game->_timeAttackSprite ? &game->_timeAttackSprite->object() : nullptr,
                                "Game::_timeAttackSprite",
                                {"challenge_text_30", "challenge_text_60"}});
    }
    eng::Scene& result = scene("Result");
    for (eng::SceneObject* root : result.roots()) {
        std::vector<ResultController*> controllers;
        root->getComponentsInChildren(controllers, true);
        for (ResultController* c : controllers) {
            std::vector<std::string> headings;
            for (int mode : {0, 30, 60}) headings.push_back(ResultController::ModeHeading(mode));
            switched.push_back({c->_mode.get(), "ResultController::_mode", headings});
            switched.push_back({c->_resultSprite ? &c->_resultSprite->object() : nullptr,
                                "ResultController::_resultSprite",
                                {"ending_text_missionclear", "ending_text_missionfail"}});
        }
    }
    ASSERT_EQ(switched.size(), 3u) << "a switching component is missing from its scene";

    for (const Switched& s : switched) {
        ASSERT_TRUE(s.object) << s.what << " refers to nothing";
        const auto* component = s.object->getComponent<Language>();
        ASSERT_TRUE(component) << s.what << " ('" << s.object->path() << "') carries no Language";
        for (const std::string& name : s.names) expectEveryForm(s.what, *s.object, *component, name);
    }
}

}  // namespace
}  // namespace st::test
