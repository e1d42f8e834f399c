/*
 * Settles which mode, stage and atlas a play uses, and where the camera and the star field stand
 * for a character height. followingCameraY and characterYForCamera undo each other and share one
 * lead formula, so a change to it must be made in both.
 */
#include "game/tower/play_rules.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/user/user_data.h"

namespace st {

PlaySettings sanitizePlaySettings(int mode, int stage) {
    PlaySettings s{mode, stage, false};
    if (mode != 0 && mode != 30 && mode != 60) {
        eng::Log::warning("Game: unknown game mode " + std::to_string(mode) + "; playing endless");
        s.mode = 0;
        s.corrected = true;
        UserData::setCurrentGameMode(0);
    }
    if (stage < 0 || stage > kLastStage) {
        s.stage = stage < 0 ? 0 : kLastStage;
        eng::Log::warning("Game: no mission stage " + std::to_string(stage) + "; playing stage " +
                          std::to_string(s.stage));
        s.corrected = true;
        UserData::setCurrentGameStage(s.stage);
    }
    return s;
}

std::string tileAtlasPathFor(int skin, int stage) {
    if (stage >= 1) return "Atlas/Atlas_001";
    switch (skin) {
        case 2:
        case 3: return "Atlas/Atlas_002";
        case 4: return "Atlas/Atlas_003";
        default: return "Atlas/Atlas_001";
    }
}

namespace {

// The lead reaches its limit near y = −467; at −400 it is 270, which puts the camera at −670.
float leadFor(float characterY) { return std::min(210 - 0.15f * characterY, kMaxCameraLead); }

}  // namespace

float followingCameraY(float characterY) { return characterY - leadFor(characterY); }

float characterYForCamera(float cameraY) {
    // Tries the growing lead first: camera −670 gives −400, lead 270, accepted. Camera −1280 gives
    // about −930, whose lead of 350 is past the limit, so the fixed lead answers −1000.
    float y = (cameraY + 210) / 1.15f;
    if (210 - 0.15f * y <= kMaxCameraLead) return y;
    return cameraY + kMaxCameraLead;
}

float starFieldY(float characterY, float cameraY) {
    return std::min(characterY - 210, cameraY + (kMaxCameraLead - 210));
}

}  // namespace st
