#pragma once

#include <string>

#include "game/services/native_plugin.h"

namespace st {

/// Hands a share to the plug-in, through the common plug-in object.
class SharePlugin : public NativePlugin {
public:
    static constexpr float kShareDelaySeconds = 1.0f;

    void Init() { NativePlugin::Init(""); }

    /// Logs the text and shares it a second later: with the picture at `path`, or the text alone when
    /// `path` is empty.
    void Tweet(const std::string& text, const std::string& path);

private:
    void Share(const std::string& text, const std::string& path);
};

}  // namespace st
