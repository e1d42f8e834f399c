#include "app/autoplay.h"
#include "app/game_types.h"
#include "app/main_manager.h"
#include "data/prefs/stored_values.h"
#include "engine/core/engine.h"
#include "engine/platform/app.h"
#include "native/native_module.h"

int main(int argc, char** argv) {
    eng::GameHooks hooks;
    hooks.registerTypes = st::registerGameTypes;
    // The bridge comes first: the native managers the root manager creates reach the plug-in at once.
    hooks.beforeFirstScene = [](eng::Engine& engine) {
        engine.addModule(st::NativeModule::forDesktop(engine.platform()));
        st::MainManager::CreateSelf();
    };
    hooks.decodePref = st::decodeStoredValue;
    hooks.encodePref = st::encodeStoredValue;
    hooks.makeAutoplay = st::makeAutoPlayer;
    return eng::runApp(argc, argv, hooks);
}
