#pragma once

#include "engine/platform/app.h"

namespace st {

/// What the stacktumble executable hands the runner: the game's types, the native bridge and the
/// root manager before the first scene, the stored encodings and the automatic player.
eng::GameHooks gameHooks();

}  // namespace st
