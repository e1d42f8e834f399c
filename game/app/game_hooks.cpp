#include "game/app/game_hooks.h"

#include "engine/core/engine.h"
#include "game/app/autoplay.h"
#include "game/app/game_types.h"
#include "game/app/main_manager.h"
#include "game/data/user/stored_values.h"
#include "game/services/native_module.h"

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
