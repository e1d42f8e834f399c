#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// Shows the chosen character (not the first one) on its object's Sprite, from the atlas the Sprite
/// names, as the card is made (the tower's help may never be shown): the help cards draw the buddy
/// the player will actually play with.
class CurrentPlayerPicture : public eng::Component {
public:
    static void reflect(eng::FieldBinder<CurrentPlayerPicture>&) {}

    void onCreated() override;

    /// The picture of character `index` in the character atlas.
    static std::string PictureName(int index);
};

}  // namespace st
