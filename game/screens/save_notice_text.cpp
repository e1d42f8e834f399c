/*
 * Turns a save failure into a message, and a message into words for one of four picture languages.
 * The word tables are constant and built on first use; saveNoticeText puts a failure together from
 * two of their entries and returns its own string.
 */
#include "game/screens/save_notice_text.h"

namespace st {
namespace {

// The tables are filled by position: the opening line of a failure, three reasons for its second
// line, then the sentence that stands alone. An entry left off the end would be a null pointer,
// which must not reach std::string.
struct Words {
    const char* cannotSave;
    const char* diskFull;
    const char* readOnly;
    const char* cannotWrite;
    const char* worksAgain;
};

const Words& wordsIn(PictureLanguage language) {
    static const Words kJapanese{"プレイデータを保存できません。", "ディスクの空き容量が足りません。",
                                 "データフォルダーが読み取り専用です。", "ファイルに書き込めません。",
                                 "また保存できるようになりました。"};
    static const Words kEnglish{"Your progress can't be saved:", "the disk is full.",
                                "the data folder is read-only.", "the file can't be written.",
                                "Saving works again."};
    static const Words kSimplified{"无法保存游戏进度：", "磁盘已满。", "数据文件夹是只读的。",
                                   "无法写入文件。", "现在又可以保存了。"};
    static const Words kTraditional{"無法儲存遊戲進度：", "磁碟已滿。", "資料夾為唯讀。", "無法寫入檔案。",
                                    "現在又可以儲存了。"};
    switch (language) {
        case PictureLanguage::Japanese: return kJapanese;
        case PictureLanguage::English: return kEnglish;
        case PictureLanguage::ChineseSimplified: return kSimplified;
        case PictureLanguage::ChineseTraditional: return kTraditional;
    }
    // Reached only by a value outside the cases above, which then reads English.
    return kEnglish;
}

}  // namespace

SaveNoticeMessage saveNoticeMessageOf(eng::SaveFailure failure) {
    switch (failure) {
        case eng::SaveFailure::DiskFull: return SaveNoticeMessage::DiskFull;
        case eng::SaveFailure::ReadOnly: return SaveNoticeMessage::ReadOnly;
        case eng::SaveFailure::None:
        case eng::SaveFailure::Other: return SaveNoticeMessage::CannotWrite;
    }
    return SaveNoticeMessage::CannotWrite;
}

std::string saveNoticeText(SaveNoticeMessage message, PictureLanguage language) {
    const Words& w = wordsIn(language);
    // DiskFull in English gives "Your progress can't be saved:" and, on the next line, "the disk
    // is full."
    auto failure = [&](const char* why) { return std::string(w.cannotSave) + "\n" + why; };
    switch (message) {
        case SaveNoticeMessage::DiskFull: return failure(w.diskFull);
        case SaveNoticeMessage::ReadOnly: return failure(w.readOnly);
        case SaveNoticeMessage::CannotWrite: return failure(w.cannotWrite);
        case SaveNoticeMessage::WorksAgain: return w.worksAgain;
    }
    return failure(w.cannotWrite);
}

}  // namespace st
