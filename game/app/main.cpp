/*
 * Hands the game's hooks to the engine's runner and returns its result.
 */
#include "game/app/game_hooks.h"

int main(int argc, char** argv) { return eng::runApp(argc, argv, st::gameHooks()); }
