#pragma once

#include "engine/core/component.h"

namespace st {

/// "Best " and the endless mode's best score, on the title screen.
class TitleRecordLabel : public eng::Component {
public:
    void onStart() override;
};

}  // namespace st
