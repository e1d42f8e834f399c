/*
 * Finds a character's set of names by id and returns the one for the picture language that the
 * system language maps to. The shorter form takes the system language from the running engine.
 */
#include "game/capsules/character_name.h"

#include "engine/core/engine.h"
#include "game/data/settings/character_names.h"
#include "game/layout/language.h"

namespace st {

std::string localizedCharacterName(std::int32_t id, const std::string& systemLanguage) {
    const CharacterName* names = characterNames(id);
    if (!names) return {};
    switch (pictureLanguageOf(systemLanguage)) {
        case PictureLanguage::Japanese: return std::string(names->ja);
        case PictureLanguage::ChineseSimplified: return std::string(names->zhHans);
        case PictureLanguage::ChineseTraditional: return std::string(names->zhHant);
        // English leaves the switch for the return below, which also serves a value outside the
        // listed cases.
        case PictureLanguage::English: break;
    }
    return std::string(names->en);
}

std::string localizedCharacterName(std::int32_t id) {
    eng::Engine* engine = eng::Engine::current();
    // Without an engine the lookup still runs, with an empty language.
    return localizedCharacterName(id, engine ? engine->platform().systemLanguage : std::string());
}

}  // namespace st
