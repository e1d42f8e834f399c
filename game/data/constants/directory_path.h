#pragma once

namespace st {

/// Folders of the earlier release's project, kept for its build tooling; nothing at run time uses them.
struct DirectoryPath {
    static constexpr const char* TOP_RESOURCES = "Assets/Resources/";
    static constexpr const char* TOP_RESOURCES_MAYBE_BUILD = "Assets/Resources_MaybeBuild/";
    static constexpr const char* SCENES = "Assets/Scenes";
    static constexpr const char* TEMPLATE_SCRIPT_DIRECTORY_PATH = "Assets/Editor/Template/Templates";
    static constexpr const char* CONSTANTS = "Assets/Scripts/Constants/";
    static constexpr const char* AUTO_CREATING_CONSTANTS = "Assets/Scripts/Constants/AutoCreating/";
};

}  // namespace st
