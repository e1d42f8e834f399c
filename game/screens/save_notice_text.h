#pragma once

#include <string>

#include "engine/prefs/save_outcome.h"
#include "game/layout/language.h"

namespace st {

/// What the save notice tells the player.
enum class SaveNoticeMessage { DiskFull, ReadOnly, CannotWrite, WorksAgain };

/// The message for a save that failed for `failure` (None is taken as a failure of unknown cause).
SaveNoticeMessage saveNoticeMessageOf(eng::SaveFailure failure);

/// The words of `message` in `language`, the languages the game shows its pictures in (Korean and
/// every other device language read English, as they do the pictures). A failure is two lines:
/// that progress cannot be saved, then why.
std::string saveNoticeText(SaveNoticeMessage message, PictureLanguage language);

}  // namespace st
