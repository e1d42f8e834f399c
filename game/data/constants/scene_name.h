/*
 * Holds the scene names as compile-time strings, in the same order as the build indices in
 * SceneNo, so the two lists must be changed together.
 */
#pragma once

namespace st {

/// Scene names, as in content/build.json.
struct SceneName {
    static constexpr const char* TITLE = "Title";
    static constexpr const char* GAME = "Game";
    static constexpr const char* RESULT = "Result";
    static constexpr const char* COLLECTION = "Collection";
    static constexpr const char* GACHA = "Gacha";
    static constexpr const char* MODE_SELECT = "ModeSelect";
    static constexpr const char* BASICS = "Basics";
    static constexpr const char* SEQUENCES = "Sequences";
};

}  // namespace st
