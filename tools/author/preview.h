#pragma once

#include "tools/author/commands.h"

namespace st::author {

/// preview SCENE OUT.png [--screen WxH] [--device-model NAME] [--lang CODE]: renders the scene as
/// the game lays it out on that screen, with the design-time aids shown (the advertising regions).
int runPreview(CommandContext& context);

}  // namespace st::author
