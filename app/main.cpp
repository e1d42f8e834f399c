#include "app/game_types.h"
#include "app/main_manager.h"
#include "data/prefs/stored_values.h"
#include "engine/platform/app.h"

int main(int argc, char** argv) {
    eng::GameHooks hooks;
    hooks.registerTypes = st::registerGameTypes;
    hooks.beforeFirstScene = [](eng::Engine&) { st::MainManager::CreateSelf(); };
    hooks.decodePref = st::decodeStoredValue;
    hooks.encodePref = st::encodeStoredValue;
    return eng::runApp(argc, argv, hooks);
}
