#include "engine/platform/app.h"

// The runner with nothing of the game in it: the engine's tests start it on engine-only content, so they
// pass with no game built.
int main(int argc, char** argv) { return eng::runApp(argc, argv, {}); }
