/*
 * Holds object tags as compile-time C strings; == between two such pointers compares addresses, so
 * comparing the text needs std::string or std::string_view on one side.
 */
#pragma once

namespace st {

/// Object tags.
struct TagName {
    static constexpr const char* EDITOR_ONLY = "EditorOnly";
    static constexpr const char* FINISH = "Finish";
    static constexpr const char* GAME_CONTROLLER = "GameController";
    /// The player character's body.
    static constexpr const char* HEXA = "Hexa";
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* RESPAWN = "Respawn";
    static constexpr const char* UICAMERA = "UICamera";
    static constexpr const char* UNTAGGED = "Untagged";
};

}  // namespace st
