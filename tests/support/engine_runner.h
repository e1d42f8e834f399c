#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace eng::test {

/// The engine's runner of this build (tests/support/engine_runner.cpp): the executable's command line
/// and frame loop with no game type registered.
inline ProcessResult runEngine(const std::vector<std::string>& args) {
    return runProcess(ST_ENGINE_RUNNER, args);
}

/// The engine's demonstration scenes, Basics and Sequences, as content the engine loads alone: copies of
/// content/Scenes without the game's components they borrow (the back buttons' SceneMoveButton) and a
/// build list of the two. Their pictures are read from the build's and the source tree's content, after
/// the copies.
class DemoContent {
public:
    explicit DemoContent(const TempDir& dir) : folder_(dir / "demo-content") {
        dir.write("demo-content/build.json", R"({"kind": "build", "scenes": ["Basics", "Sequences"]})");
        for (const char* scene : {"Basics", "Sequences"}) {
            const std::string file = std::string("Scenes/") + scene + ".json";
            auto json = nlohmann::ordered_json::parse(
                readFile(std::filesystem::path(ST_SOURCE_CONTENT_DIR) / file), nullptr, false);
            if (json.is_discarded() || !json.contains("objects")) {
                ADD_FAILURE() << "content/" << file << " does not read as a scene";
                continue;
            }
            for (auto& object : json["objects"]) dropGameComponents(object);
            dir.write("demo-content/" + file, json.dump(2));
        }
    }

    /// The resource roots, in search order.
    std::vector<std::filesystem::path> roots() const {
        return {folder_, ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR};
    }
    /// The runner's arguments `args` followed by those that read the roots.
    std::vector<std::string> args(std::vector<std::string> args) const {
        for (const auto& root : roots()) {
            args.push_back("--content");
            args.push_back(root.string());
        }
        return args;
    }

private:
    static void dropGameComponents(nlohmann::ordered_json& object) {
        if (object.contains("components")) {
            auto& components = object["components"];
            for (auto c = components.begin(); c != components.end();)
                c = c->value("type", "") == "SceneMoveButton" ? components.erase(c) : c + 1;
        }
        if (object.contains("children"))
            for (auto& child : object["children"]) dropGameComponents(child);
    }

    std::filesystem::path folder_;
};

}  // namespace eng::test
