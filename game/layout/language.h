#pragma once

#include <memory>
#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace eng {
class Texture;
}

namespace st {

/// The languages pictures with words come in.
enum class PictureLanguage { Japanese, English, ChineseSimplified, ChineseTraditional };

/// The device language as pictures know it: "ja…" Japanese, "zh-Hans", "zh-CN" or "zh-SG"
/// simplified Chinese, "zh-Hant", "zh-TW", "zh-HK" or "zh-MO" traditional Chinese, anything else
/// English.
PictureLanguage pictureLanguageOf(const std::string& systemLanguage);

/// The picture name for `base`: the base itself in Japanese, "_en" after it in every other
/// language, or, when `withChinese`, "_cns" and "_cnt" for the two Chinese forms.
std::string localizedPictureName(const std::string& base, PictureLanguage language, bool withChinese);

/// On a sprite or button: shows the picture of `baseName` for the device language (Japanese or
/// English forms).
class Language : public eng::Component {
public:
    std::string baseName;
    std::string fileName;

    static void reflect(eng::FieldBinder<Language>& f) {
        f.field("baseName", &Language::baseName).field("fileName", &Language::fileName);
    }

    /// Chooses the picture as soon as the object is first shown, so no frame shows another language.
    void onCreated() override;
    /// Switches to another base name; the sprite takes the new picture's own size.
    void ReUpdateWithBaseName(const std::string& text);

protected:
    virtual bool withChinese() const { return false; }
    void apply(bool resize);
};

/// Like Language, with the two Chinese forms too; an Image shows the standalone picture
/// "Select/" + fileName, or nothing while that picture is missing (looked for again every frame).
class MultiLanguages : public Language {
public:
    std::shared_ptr<eng::Texture> anotherSprite;

    static void reflect(eng::FieldBinder<MultiLanguages>& f) {
        f.field("baseName", &MultiLanguages::baseName).field("fileName", &MultiLanguages::fileName);
    }

    void onCreated() override;
    void onUpdate() override;
    void ReUpdateWithBaseName(const std::string& text);
    std::string getSystemLanguage() const;

protected:
    bool withChinese() const override { return true; }

private:
    void applyImage();

    std::string reportedMissing_;  // the standalone picture last reported missing
};

/// Switches whichever of the two components `object` carries; false when it has neither.
bool switchLocalizedPicture(eng::SceneObject& object, const std::string& baseName);

void registerLayoutTypes(eng::ComponentRegistry& registry);

}  // namespace st
