#pragma once

#include <string>

namespace eng {

/// Something loaded from the content folders by resource path ("Atlas/Atlas_001").
class Asset {
public:
    virtual ~Asset() = default;
    /// Resource path without extension, as it was asked for.
    const std::string& path() const { return path_; }
    /// The file name without extension.
    std::string name() const {
        auto slash = path_.rfind('/');
        return slash == std::string::npos ? path_ : path_.substr(slash + 1);
    }
    /// Path of the file it came from, for messages.
    const std::string& file() const { return file_; }
    /// Kept cached once read, even while nothing holds it: reading it again on every return to
    /// a scene (an atlas's picture, a clip's samples) costs a frame or more.
    virtual bool keptOnceRead() const { return false; }

private:
    friend class Resources;
    std::string path_;
    std::string file_;
};

/// Base of settings assets: a registered type whose fields are read from a content file
/// ({"kind": "settings", "type": "Name", ...fields}). Loaded once and shared, so changes made
/// at run time are seen by every user until the run ends.
class SettingsAsset : public Asset {};

}  // namespace eng
