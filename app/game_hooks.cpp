#include "app/game_hooks.h"

#include "app/autoplay.h"
#include "app/game_types.h"
#include "app/main_manager.h"
#include "data/prefs/stored_values.h"
#include "engine/core/engine.h"
#include "native/native_module.h"

namespace st {

eng::GameHooks gameHooks() {
    eng::GameHooks hooks;
    hooks.registerTypes = registerGameTypes;
    // The bridge comes first: the native managers the root manager creates reach the plug-in at once.
    hooks.beforeFirstScene = [](eng::Engine& engine) {
        engine.addModule(NativeModule::forDesktop(engine.platform()));
        MainManager::CreateSelf();
    };
    hooks.decodePref = decodeStoredValue;
    hooks.encodePref = encodeStoredValue;
    hooks.makeAutoplay = makeAutoPlayer;
    return hooks;
}

}  // namespace st
