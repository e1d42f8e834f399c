#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace st {

/// The main colour of a block picture ("main_block_{skin}_{shape}_{variant}", "main_block_coin"), as the
/// art's palettes paint it (content/Art/palettes.json); white for any other name. The break effect's
/// shards take it, so a broken block scatters its own colour.
eng::Color BlockColour(std::string_view pictureName);

}  // namespace st
