/*
 * Builds a picture name from a prefix and a number and sets it on the object's Sprite, or warns
 * when there is none.
 */
#include "game/tower/numbered_picture.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite.h"

namespace st {

bool ShowNumberedPicture(eng::Component& who, const char* className, const std::string& prefix, int number) {
    std::string name = prefix + std::to_string(number);
    auto* sprite = who.object().getComponent<eng::Sprite>();
    if (!sprite) {
        eng::Log::warning(std::string(className) + " " + eng::inQuotes(who.object().path()) +
                          ": no Sprite to show " + name);
        return false;
    }
    // Moved only here, since the warning above still reads the name.
    sprite->spriteName = std::move(name);
    return true;
}

}  // namespace st
