#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "game/screens/best_label.h"

namespace st {

/// The best score of one given mode (0, 30 or 60) on its card of mode select, whichever mode was
/// played last; 0 when none.
class ModeBestLabel : public BestLabel {
public:
    std::int32_t _gameMode = 0;

    static void reflect(eng::FieldBinder<ModeBestLabel>& f) {
        BestLabel::reflect(f);
        f.field("_gameMode", &ModeBestLabel::_gameMode);
    }

    void onStart() override;
};

}  // namespace st
