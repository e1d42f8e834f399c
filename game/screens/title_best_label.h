#pragma once

#include "game/screens/best_label.h"

namespace st {

/// The best score of the current mode on the title screen; the same as BestLabel.
class TitleBestLabel : public BestLabel {};

}  // namespace st
