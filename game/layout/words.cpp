#include "game/layout/words.h"

#include <array>
#include <cstdint>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"

namespace st::words {
namespace {

// One text per PictureLanguage, in the enum's order.
using Forms = std::array<const char*, 4>;

const char* pick(const Forms& forms, PictureLanguage language) {
    return forms[static_cast<std::size_t>(language)];
}

std::string englishOrdinal(int n) {
    // Through a wider type so the lowest int has a magnitude too.
    const std::int64_t magnitude = n < 0 ? -static_cast<std::int64_t>(n) : n;
    const char* suffix = "th";
    if (magnitude % 100 < 11 || magnitude % 100 > 13) {
        switch (magnitude % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return std::to_string(n) + suffix;
}

}  // namespace

std::string rank(int rank, PictureLanguage language) {
    const std::string n = std::to_string(rank);
    switch (language) {
        case PictureLanguage::Japanese: return n + "位";
        case PictureLanguage::ChineseSimplified:
        case PictureLanguage::ChineseTraditional: return "第" + n + "名";
        case PictureLanguage::English: break;
    }
    return englishOrdinal(rank);
}

std::string bestFormat(int mode, PictureLanguage language) {
    static const Forms endless = {"ベスト {0}", "Best {0}", "最高 {0}", "最高 {0}"};
    static const Forms timed = {"{1}秒 ベスト {0}", "{1}s Best {0}", "{1}秒 最高 {0}", "{1}秒 最高 {0}"};
    if (mode != 30 && mode != 60) return pick(endless, language);
    std::string format = pick(timed, language);
    format.replace(format.find("{1}"), 3, std::to_string(mode));
    return format;
}

std::string stage(int stage, PictureLanguage language) {
    const std::string n = std::to_string(stage);
    switch (language) {
        case PictureLanguage::Japanese: return "ステージ " + n;
        case PictureLanguage::ChineseSimplified: return "第" + n + "关";
        case PictureLanguage::ChineseTraditional: return "第" + n + "關";
        case PictureLanguage::English: break;
    }
    return "STAGE " + n;
}

std::string phrase(const std::string& key, PictureLanguage language) {
    static const std::map<std::string, Forms> phrases = {
        {"mission_goal",
         {"キャラを落とさずに\n下の台まで届けよう！",
          "Bring your buddy down to the plate\nwithout falling off!",
          "别让小伙伴掉下去，\n把它送到底下的平台！", "別讓小夥伴掉下去，\n把它送到底下的平台！"}},
        {"tutorial_done",
         {"いいね！準備OK！", "Nice! You're ready.", "太棒了！准备好了！", "太棒了！準備好了！"}},
    };
    auto it = phrases.find(key);
    return it == phrases.end() ? std::string() : pick(it->second, language);
}

}  // namespace st::words

namespace st {

void LocalizedLabel::onCreated() {
    auto* label = object().getComponent<eng::Label>();
    const std::string text = words::phrase(key, pictureLanguageOf(engine().platform().systemLanguage));
    if (!label || text.empty()) {
        eng::Log::error("LocalizedLabel on '" + object().path() +
                        "': " + (label ? "no phrase '" + key + "'" : std::string("no Label")));
        return;
    }
    label->text = text;
}

}  // namespace st
