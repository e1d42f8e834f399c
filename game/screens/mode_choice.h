#pragma once

#include <cstdint>
#include <string>

// What the buttons of mode select do on a tap, shared by them.
namespace st::mode_choice {

/// Reports `event` to the analytics; nothing without the plug-in.
void Report(const std::string& event);
/// Stores the play to start (game mode `mode`, stage 0); the Mini flow starts it at once, the other
/// flows only remember it.
void ChoosePlay(std::int32_t mode);
/// Opens the tower scene when the game type is Mini.
void StartPlayIfMini();
/// Stores the page request `request` (a ModePage number) and lets the mode controller show it.
void ShowPage(std::int32_t request);

}  // namespace st::mode_choice
