#include "game/screens/title_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_module.h"
#include "game/data/user/user_data.h"
#include "game/screens/noti_gacha.h"
#include "game/services/share_manager.h"

namespace st {

namespace {

struct SkinCharacterSwap {
    std::int32_t skin;
    std::int32_t granted;
    std::int32_t withdrawn;
};

// Skins 2 to 4 used to bring characters 37 to 39; they bring 46 to 48 now.
constexpr SkinCharacterSwap kSwaps[] = {{2, 46, 37}, {3, 47, 38}, {4, 48, 39}};

}  // namespace

void TitleController::MigrateUnlocks() {
    if (!UserData::isFirstVersion()) return;
    // The marker that it ran and what it changed in one save: a kill in between would leave the
    // marker without the swaps, and it never runs again.
    UserData::SaveTogether migration;
    UserData::setIsFirstVersion();
    for (const SkinCharacterSwap& s : kSwaps) {
        if (!UserData::isUnlockSkin(s.skin)) continue;
        UserData::setUnLockPlayer(s.granted, true);
        UserData::setUnLockPlayer(s.withdrawn, false);
        if (UserData::getLastUsePlayer() == s.withdrawn) UserData::setLastUsePlayer(s.granted);
        if (UserData::getCurrentPlayer() == s.withdrawn) UserData::setCurrentPlayer(s.granted);
    }
}

void TitleController::onStart() {
    MigrateUnlocks();
    ShowCoins(UserData::coinCount());
    CaptureScreen();
}

void TitleController::onUpdate() {
    std::int32_t coins = UserData::coinCount();
    if (coins != _oldCoin) ShowCoins(coins);
    _oldCoin = coins;

    // The picture of the start frame is finished once a later frame runs.
    if (_captureAfterFrame >= 0 && engine().time().frameCount() > _captureAfterFrame) {
        _captureAfterFrame = -1;
        std::string path = ShareManager::ScreenshotPath();
        auto failed = [path](const std::string& error) {
            eng::Log::warning("TitleController: the title could not be captured to " + path + ": " + error);
        };
        // In a window the picture is written beside the frames, which would wait tens of
        // milliseconds for it on every return to the title.
        if (auto* renderer = engine().module<eng::RenderModule>()) {
            renderer->screenshotSoon(path, [failed](const std::string& error) {
                if (!error.empty()) failed(error);
            });
        } else if (std::string error; !engine().screenshot(path, error)) {
            failed(error);
        }
    }
}

void TitleController::ShowCoins(std::int32_t coins) {
    _oldCoin = coins;
    if (eng::Label* label = _coinQuantity.get()) label->text = std::to_string(coins);
    if (eng::Sprite* badge = _canGetBallSprite.get())
        badge->setAlpha(coins >= NotiGacha::GACHA_CONDITION_COIN ? 1.0f : 0.0f);
}

void TitleController::CaptureScreen() {
    // Without a data folder the file would land at the root of the file system.
    if (engine().platform().dataDir.empty()) {
        eng::Log::info("TitleController: no data folder to keep the title's picture in");
        return;
    }
    // A headless renderer draws only the frames asked for.
    if (auto* renderer = engine().module<eng::RenderModule>()) renderer->requestPicture();
    _captureAfterFrame = engine().time().frameCount();
}

}  // namespace st
