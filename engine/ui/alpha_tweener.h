#pragma once

#include "engine/ui/tweener.h"

namespace eng {

/// Fades every Graphic on its object.
class AlphaTweener : public Tweener {
public:
    float from = 0;
    float to = 1;

    static void reflect(FieldBinder<AlphaTweener>& f) {
        reflectTweener(f);
        f.field("from", &AlphaTweener::from).field("to", &AlphaTweener::to);
    }

protected:
    void apply(float t) override;
};

}  // namespace eng
