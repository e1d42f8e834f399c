#pragma once

#include <string>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "game/layout/language.h"

namespace st {

/// Words the game writes into labels at run time (words drawn into pictures live in
/// content/Art/texts.json), in the device language as pictures know it.
namespace words {

/// The rank on a leaderboard: "1st", "2nd", "11th", "21st" in English, "1位" in Japanese, "第1名" in
/// both Chinese forms.
std::string rank(int rank, PictureLanguage language);
/// The format of the title's best score for `mode` (0 endless, 30 or 60 seconds), "{0}" standing for
/// the score: a time attack's best says which one it is.
std::string bestFormat(int mode, PictureLanguage language);
/// The heading of mission stage `stage`.
std::string stage(int stage, PictureLanguage language);
/// The phrase named `key` ("mission_goal", "tutorial_done"); "" for another key.
std::string phrase(const std::string& key, PictureLanguage language);
/// A word of the desktop plug-in's own dialogs and notices, looked up by its English text ("Close",
/// "The video ends in {0} s", ...), with "{0}" replaced by `argument`; the English text itself for a
/// text the table does not list.
std::string dialog(const std::string& english, PictureLanguage language, const std::string& argument = "");
/// The English texts dialog() has forms for.
std::vector<std::string> dialogTexts();

}  // namespace words

/// On a label: writes the phrase `key` (see words::phrase) in the device language when created.
class LocalizedLabel : public eng::Component {
public:
    std::string key;

    static void reflect(eng::FieldBinder<LocalizedLabel>& f) { f.field("key", &LocalizedLabel::key); }

    void onCreated() override;
};

}  // namespace st
