#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/label.h"
#include "game/tower/game.h"

namespace st {

/// What the time-attack label reads in the last seconds. The play writes the label as "0 .37" and
/// the seconds digit into its big pulsing effect label, which is drawn clear of the timer; so the
/// timer does not show a blank, this Label (on its own object over `_label`) draws the whole time
/// left on `_game`, "04.37", in the label's colour while `_effect` shows, and the label itself is
/// not drawn then. Only what is drawn changes: the texts stay as the play writes them.
class CountdownText : public eng::Component {
public:
    eng::Ref<eng::Label> _label;
    eng::Ref<eng::Label> _effect;
    eng::Ref<Game> _game;

    static void reflect(eng::FieldBinder<CountdownText>& f) {
        f.field("_label", &CountdownText::_label)
            .field("_effect", &CountdownText::_effect)
            .field("_game", &CountdownText::_game);
    }

    /// The time left as the timer shows it before its last seconds: two decimals, at least two
    /// digits before the point ("04.37").
    static void Format(float timeCount, std::string& out);

    void onUpdate() override;
};

}  // namespace st
