/*
 * Sets the sprite name once, at creation, so character 2 gives "main_player_2" and a later change
 * of character is not followed. An object without a Sprite is left alone.
 */
#include "game/screens/current_player_picture.h"

#include "engine/core/scene_object.h"
#include "engine/ui/sprite.h"
#include "game/data/user/user_data.h"

namespace st {

std::string CurrentPlayerPicture::PictureName(int index) { return "main_player_" + std::to_string(index); }

void CurrentPlayerPicture::onCreated() {
    if (eng::Sprite* picture = object().getComponent<eng::Sprite>())
        picture->spriteName = PictureName(UserData::getCurrentPlayer());
}

}  // namespace st
