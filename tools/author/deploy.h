#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace st::author {

/// What deploying one content file gives.
struct DeployOutcome {
    std::string error;  // one message naming the file (and the object), or ""
    bool changed = false;
    std::string text;  // the file's new text when changed
};

/// Runs every CircleDeployer and GridDeployer of a scene or prefab file's text on a tree built
/// from it, in tree order, and returns the text with the deployed children's local positions
/// written in: only the numbers inside their "position" lists change, a child without one gets
/// one in the file's own layout. Deployers on objects that come from a prefab are the prefab
/// file's to deploy. `engine` needs the game's types and the content roots prefabs come from.
DeployOutcome deployText(eng::Engine& engine, const std::string& text, const std::string& file);

}  // namespace st::author
