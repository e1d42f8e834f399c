/*
 * Chooses a picture name from the device's language code and hands it to the display components on
 * the same object. The code is reduced to a PictureLanguage, which decides the suffix added to
 * baseName, and the result is kept in fileName. Language gives that name to a Sprite and a Button;
 * MultiLanguages also loads a texture by it for an Image. switchLocalizedPicture is the entry
 * point for changing the base name from outside.
 */
#include "game/layout/language.h"

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/layout/deployer.h"
#include "game/layout/ui_adjuster.h"
#include "game/layout/words.h"

namespace st {

PictureLanguage pictureLanguageOf(const std::string& lang) {
    // Accepts the code alone or followed by a separator: "ja" matches "ja-JP" and "ja_JP" but not
    // "jav".
    auto is = [&](const char* code) {
        std::string c(code);
        return lang == c || lang.starts_with(c + "-") || lang.starts_with(c + "_");
    };
    if (is("ja")) return PictureLanguage::Japanese;
    if (is("zh-Hans") || is("zh-CN") || is("zh-SG") || is("zh_CN") || is("zh_SG"))
        return PictureLanguage::ChineseSimplified;
    if (is("zh-Hant") || is("zh-TW") || is("zh-HK") || is("zh-MO") || is("zh_TW") || is("zh_HK") ||
        is("zh_MO"))
        return PictureLanguage::ChineseTraditional;
    // A bare "zh" matches none of the tests above and ends here too.
    return PictureLanguage::English;
}

std::string localizedPictureName(const std::string& base, PictureLanguage language, bool withChinese) {
    switch (language) {
        case PictureLanguage::Japanese: return base;
        case PictureLanguage::ChineseSimplified: return base + (withChinese ? "_cns" : "_en");
        case PictureLanguage::ChineseTraditional: return base + (withChinese ? "_cnt" : "_en");
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration.
        case PictureLanguage::English: break;
    }
    return base + "_en";
}

// No resize here, so a sprite keeps its authored size until the base name changes.
void Language::onCreated() { apply(false); }

void Language::ReUpdateWithBaseName(const std::string& text) {
    baseName = text;
    apply(true);
}

void Language::apply(bool resize) {
    // Overwrites any stored fileName. The virtual withChinese lets MultiLanguages get the Chinese
    // suffixes from this same code.
    fileName =
        localizedPictureName(baseName, pictureLanguageOf(engine().platform().systemLanguage), withChinese());
    if (auto* sprite = object().getComponent<eng::Sprite>()) {
        sprite->spriteName = fileName;
        // After the name is set, since the size has to come from the new picture.
        if (resize) sprite->makePixelPerfect();
    }
    if (auto* button = object().getComponent<eng::Button>()) {
        button->normalSprite = fileName;
        button->refresh();
    }
}

void MultiLanguages::onCreated() {
    // The order matters: apply renews fileName, the reset drops the old texture, and only then
    // does applyImage load by the new name. Unlike Language, this resizes the sprite on creation.
    apply(true);
    anotherSprite.reset();
    applyImage();
}

void MultiLanguages::ReUpdateWithBaseName(const std::string& text) {
    baseName = text;
    apply(true);
    // applyImage loads only when this is empty, so without the reset the previous base name's
    // texture would stay.
    anotherSprite.reset();
    applyImage();
}

void MultiLanguages::onUpdate() { applyImage(); }

void MultiLanguages::applyImage() {
    auto* image = object().getComponent<eng::Image>();
    if (!image) return;
    // A loaded texture is kept, so later frames only assign it again.
    if (!anotherSprite) {
        const std::string path = "Select/" + fileName;
        std::string error;
        anotherSprite = eng::Resources::of(engine()).tryLoad<eng::Texture>(path, error);
        // Looked for again every frame, so a picture that arrives later still shows; a content fault
        // is said once per name, not every frame.
        if (!anotherSprite && reportedMissing_ != path) {
            reportedMissing_ = path;
            eng::Log::error("MultiLanguages on '" + object().path() + "': " + error);
        }
    }
    // Empty rather than the picture it had: that one is another language's.
    image->texture = anotherSprite;
}

std::string MultiLanguages::getSystemLanguage() const { return engine().platform().systemLanguage; }

bool switchLocalizedPicture(eng::SceneObject& object, const std::string& baseName) {
    // Tested before Language, its base class: ReUpdateWithBaseName is not virtual, and a call
    // through a Language pointer would leave the old standalone texture in place.
    if (auto* multi = object.getComponent<MultiLanguages>()) {
        multi->ReUpdateWithBaseName(baseName);
        return true;
    }
    if (auto* single = object.getComponent<Language>()) {
        single->ReUpdateWithBaseName(baseName);
        return true;
    }
    return false;
}

// Also pulls in the adjusters and deployers, so this one call registers the whole layout group.
void registerLayoutTypes(eng::ComponentRegistry& registry) {
    registry.add<Language>("Language");
    registry.add<MultiLanguages>("MultiLanguages");
    registry.add<LocalizedLabel>("LocalizedLabel");
    registerAdjusterTypes(registry);
    registerDeployerTypes(registry);
}

}  // namespace st
