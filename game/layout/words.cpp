/*
 * Turns ranks, modes, stages and text keys into wording for one of four languages. Fixed texts sit
 * in static tables whose rows pick() indexes by language, while rank() and stage() build theirs
 * around a number. Placeholders are filled at different points: bestFormat() fills "{1}" and
 * leaves "{0}" to its caller, and dialog() fills "{0}" itself. LocalizedLabel ties phrase() to a
 * scene object by writing the result into its Label once, at creation.
 */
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

// The enum's numeric value is the array index, so the rows below depend on the order Japanese,
// English, simplified Chinese, traditional Chinese. Reordering the enum means reordering every
// row.
const char* pick(const Forms& forms, PictureLanguage language) {
    return forms[static_cast<std::size_t>(language)];
}

// Only the suffix is worked out from the magnitude; the printed number keeps its sign, so -1 gives
// "-1st".
std::string englishOrdinal(int n) {
    // Through a wider type so the lowest int has a magnitude too.
    const std::int64_t magnitude = n < 0 ? -static_cast<std::int64_t>(n) : n;
    const char* suffix = "th";
    // Numbers ending in 11, 12 or 13 keep "th" whatever their last digit: 111 % 100 is 11, giving
    // "111th", while 121 % 100 is 21, so its last digit 1 gives "121st".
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

// English leaves the switch and takes the ordinal form at the end, which also gives the function a
// return value on every path.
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

// Only 30 and 60 count as timed modes; any other number, not just 0, gets the endless form. The
// "{0}" stays in the result for the score.
std::string bestFormat(int mode, PictureLanguage language) {
    static const Forms endless = {"ベスト {0}", "Best {0}", "最高 {0}", "最高 {0}"};
    static const Forms timed = {"{1}秒 ベスト {0}", "{1}s Best {0}", "{1}秒 最高 {0}", "{1}秒 最高 {0}"};
    if (mode != 30 && mode != 60) return pick(endless, language);
    // The table text is copied into a string so that the seconds can be written into it: mode 30
    // in English turns "{1}s Best {0}" into "30s Best {0}".
    std::string format = pick(timed, language);
    // Each timed form must contain "{1}", because replace() throws when find() reports no
    // position. The 3 is the length of that placeholder.
    format.replace(format.find("{1}"), 3, std::to_string(mode));
    return format;
}

// The two Chinese forms differ in their last character, so they cannot share a case as they do in
// rank().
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

// The table is built on the first call and kept. An unknown key yields an empty string, which
// LocalizedLabel::onCreated takes as its sign of failure, so a phrase left empty in the table
// would be reported as missing too.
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

// One table serves both dialog() and dialogTexts(), so a row added here reaches both. It is
// returned by reference and lives until the program ends.
static const std::map<std::string, Forms>& dialogForms() {
    // Keyed by the English text, which the dialogs' objects are named by; the English form is the key.
    static const std::map<std::string, Forms> forms = {
        {"Leaderboards", {"ランキング", "Leaderboards", "排行榜", "排行榜"}},
        {"Endless", {"エンドレス", "Endless", "无尽模式", "無盡模式"}},
        {"30 seconds", {"30秒", "30 seconds", "30秒", "30秒"}},
        {"60 seconds", {"60秒", "60 seconds", "60秒", "60秒"}},
        {"Best", {"ベスト", "Best", "最高", "最高"}},
        {"You", {"あなた", "You", "你", "你"}},
        {"No scores yet", {"まだ記録がありません", "No scores yet", "还没有成绩", "還沒有成績"}},
        {"and {0} more board", {"ほか {0} 件", "and {0} more board", "还有 {0} 个", "還有 {0} 個"}},
        {"and {0} more boards", {"ほか {0} 件", "and {0} more boards", "还有 {0} 个", "還有 {0} 個"}},
        {"Close", {"閉じる", "Close", "关闭", "關閉"}},
        {"Open", {"開く", "Open", "打开", "打開"}},
        {"Rate", {"評価する", "Rate", "去评分", "去評分"}},
        {"Not now", {"あとで", "Not now", "以后再说", "以後再說"}},
        {"Enjoying {0}?", {"{0}、楽しんでる？", "Enjoying {0}?", "喜欢{0}吗？", "喜歡{0}嗎？"}},
        {"Would you rate it in the store?",
         {"ストアで評価してもらえる？", "Would you rate it in the store?", "去商店给个评分吧？",
          "去商店給個評分吧？"}},
        {"Rewarded video", {"動画広告", "Rewarded video", "奖励视频", "獎勵影片"}},
        {"The video ends in {0} s",
         {"あと {0} 秒で終わります", "The video ends in {0} s", "视频将在 {0} 秒后结束",
          "影片將在 {0} 秒後結束"}},
        {"The video could not be played.",
         {"動画を再生できませんでした。", "The video could not be played.", "视频无法播放。",
          "影片無法播放。"}},
        {"Advertisement", {"広告", "Advertisement", "广告", "廣告"}},
        {"An advertisement plays here.",
         {"ここに広告が流れます。", "An advertisement plays here.", "这里会播放广告。", "這裡會播放廣告。"}},
        {"More games", {"ほかのゲーム", "More games", "更多游戏", "更多遊戲"}},
        {"More games from us, in your browser.",
         {"ほかのゲームをブラウザで見よう。", "More games from us, in your browser.",
          "在浏览器里看看我们的更多游戏。", "在瀏覽器裡看看我們的更多遊戲。"}},
        {"The share page is open in your browser.",
         {"シェアのページをブラウザで開きました。", "The share page is open in your browser.",
          "已在浏览器中打开分享页面。", "已在瀏覽器中打開分享頁面。"}},
        {"No browser could open the share page.\nThe text is copied to the clipboard.",
         {"シェアのページを開けませんでした。\n文章をコピーしました。",
          "No browser could open the share page.\nThe text is copied to the clipboard.",
          "无法在浏览器中打开分享页面。\n文字已复制到剪贴板。",
          "無法在瀏覽器中打開分享頁面。\n文字已複製到剪貼簿。"}},
        {"No browser could open the share page,\nand there is no clipboard to copy the text to.",
         {"シェアのページを開けず、\n文章もコピーできませんでした。",
          "No browser could open the share page,\nand there is no clipboard to copy the text to.",
          "无法打开分享页面，\n也没有可复制文字的剪贴板。",
          "無法打開分享頁面，\n也沒有可複製文字的剪貼簿。"}},
        {"\nThe picture is kept as {0}.",
         {"\n画像を {0} に保存しました。", "\nThe picture is kept as {0}.", "\n图片已保存为 {0}。",
          "\n圖片已儲存為 {0}。"}},
    };
    return forms;
}

// The lookup comes before the replacement, so callers pass the text with its placeholder, such as
// "The video ends in {0} s", and the number separately. With "5" the English result is "The video
// ends in 5 s"; passing the finished sentence would miss the table and come back in English.
std::string dialog(const std::string& english, PictureLanguage language, const std::string& argument) {
    const auto& forms = dialogForms();
    auto it = forms.find(english);
    std::string text = it == forms.end() ? english : pick(it->second, language);
    // This also applies to a text the table does not list. Only the first "{0}" is replaced, so a
    // form can use its argument once.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
    return text;
}

// The texts come out in the map's sorted key order, not in the order the rows are written.
std::vector<std::string> dialogTexts() {
    std::vector<std::string> out;
    for (const auto& [english, forms] : dialogForms()) out.push_back(english);
    return out;
}

}  // namespace st::words

namespace st {

void LocalizedLabel::onCreated() {
    auto* label = object().getComponent<eng::Label>();
    const std::string text = words::phrase(key, pictureLanguageOf(engine().platform().systemLanguage));
    // On either failure the label keeps the text it already had. When both the label and the
    // phrase are missing, the message names only the label.
    if (!label || text.empty()) {
        eng::Log::error("LocalizedLabel on '" + object().path() +
                        "': " + (label ? "no phrase '" + key + "'" : std::string("no Label")));
        return;
    }
    label->text = text;
}

}  // namespace st
