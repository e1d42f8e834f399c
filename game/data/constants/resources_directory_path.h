/*
 * Holds folder paths as compile-time strings without a trailing slash, so code that joins a file
 * name must add the separator.
 */
#pragma once

namespace st {

/// Resource folders.
struct ResourcesDirectoryPath {
    static constexpr const char* ATLAS = "Atlas";
    static constexpr const char* AUDIO = "Audio";
    // Spells out the AUDIO prefix again, so a change there must be repeated here and in AUDIO_SE.
    static constexpr const char* AUDIO_BGM = "Audio/BGM";
    static constexpr const char* AUDIO_SE = "Audio/SE";
    static constexpr const char* DATA = "Data";
    static constexpr const char* PREFAB = "Prefab";
    static constexpr const char* PREFAB_COLLECTION = "Prefab/Collection";
    static constexpr const char* PREFAB_PATTERN = "Prefab/Pattern";
    static constexpr const char* PREFAB_TILE = "Prefab/Tile";
    static constexpr const char* SHADERS = "Shaders";
};

}  // namespace st
