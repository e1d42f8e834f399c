#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// The native services' content types: the ad, leaderboard, share and cross-promotion buttons and
/// the rank label.
void registerNativeTypes(eng::ComponentRegistry& registry);

}  // namespace st
