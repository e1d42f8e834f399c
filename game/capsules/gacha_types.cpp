/*
 * Registers four capsule machine components under string names that scene data refers to, so
 * renaming a string here would leave existing scenes without their component.
 */
#include "game/capsules/gacha_types.h"

#include "engine/assets/registry.h"
#include "game/capsules/gacha_ball_script.h"
#include "game/capsules/gacha_button.h"
#include "game/capsules/gacha_controller.h"

namespace st {

void registerGachaTypes(eng::ComponentRegistry& registry) {
    registry.add<GachaController>("GachaController");
    registry.add<GachaButton>("GachaButton");
    registry.add<GachaButtonClick>("GachaButtonClick");
    registry.add<GachaBallScript>("GachaBallScript");
}

}  // namespace st
