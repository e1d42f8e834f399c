#pragma once

namespace st {

/// Scene numbers: each scene's index in the build (content/build.json).
struct SceneNo {
    static constexpr int TITLE = 0;
    static constexpr int GAME = 1;
    static constexpr int RESULT = 2;
    static constexpr int COLLECTION = 3;
    static constexpr int GACHA = 4;
    static constexpr int MODE_SELECT = 5;
    static constexpr int BASICS = 6;
    static constexpr int SEQUENCES = 7;
};

}  // namespace st
