#pragma once

#include <string>

namespace st {

/// The last mission stage.
inline constexpr int kLastStage = 21;

/// One row of blocks (a floor) is 70 units tall; chunks are whole floors.
inline constexpr float kFloorHeight = 70;
/// The ground plate's object is 10 below the tower's bottom, where the plate's top edge meets it.
inline constexpr float kPlateBelowTower = 10;
/// An ordinary block is worth 5 points; a coin block pays one coin and no points.
inline constexpr int kBlockPoints = 5;
inline constexpr int kCoinBlockCoins = 1;

/// Mode and stage of a play as the tower can play them.
struct PlaySettings {
    int mode = 0;
    int stage = 0;
    /// The stored values were out of range and were replaced.
    bool corrected = false;
};

/// Mode 0, 30 or 60 and stage 0 to 21 as stored; anything else is logged and replaced by the
/// closest play that exists: an unknown mode plays endless, a stage below 0 is a mode play, one
/// above 21 the last mission. The replacement is written back to the player data, so the play's
/// best score, result and next stage all agree.
PlaySettings sanitizePlaySettings(int mode, int stage);

/// The block atlas of a play: missions always use the first one; otherwise by skin (3 shares the
/// second atlas; an unknown skin takes the first).
std::string tileAtlasPathFor(int skin, int stage);

// The tower camera. It follows the character with a lead that grows as the tower goes down (the
// view shows more of what lies below), y × 1.15 − 210, until the character stands
// kMaxCameraLead units above the centre of the view; from there on the lead stays, so a tower of
// thousands of floors keeps the character on the screen. At that lead the bottom of the view is
// 848 units below the character, so the ground plate stays out of sight while the tower grows
// (a chunk is added while the bottom is less than 850 below).
inline constexpr float kMaxCameraLead = 280;

float followingCameraY(float characterY);
/// The inverse: the character height for which the camera would be where it is.
float characterYForCamera(float cameraY);
/// The star field behind the character (y − 210 while the lead grows, then fixed on the view).
float starFieldY(float characterY, float cameraY);

}  // namespace st
