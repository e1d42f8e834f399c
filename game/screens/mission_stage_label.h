#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// The mission banner's stage heading ("STAGE 3", "ステージ 3", "第3关"), for the stage being played.
class MissionStageLabel : public eng::Component {
public:
    static void reflect(eng::FieldBinder<MissionStageLabel>&) {}

    void onStart() override;
};

}  // namespace st
