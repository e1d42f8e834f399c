#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace st {

/// Keeps a banner that a card covers (the challenge or mission banner behind the help card) inside
/// that card while it is shown, so no sliver of it pokes out above the card's top edge; the banner
/// goes back where it was laid out when the card closes. `_card` is the card's picture; the banner
/// and the card share an ancestor, with scales of 1 between them.
class InsideCard : public eng::Component {
public:
    eng::Ref<eng::SceneObject> _card;
    float _inset = 24;
    /// A part of the banner that the card does not cover (the mission's goal under the tower):
    /// hidden while the card is shown.
    eng::Ref<eng::SceneObject> _hideUnderCard;

    static void reflect(eng::FieldBinder<InsideCard>& f) {
        f.field("_card", &InsideCard::_card)
            .field("_inset", &InsideCard::_inset)
            .field("_hideUnderCard", &InsideCard::_hideUnderCard);
    }

    void onUpdate() override;

private:
    bool moved_ = false;
    float laidOutY_ = 0;
};

}  // namespace st
