#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace eng {

/// Facts about the device the game runs on, filled in by the platform layer.
struct PlatformInfo {
    /// Language code: "ja", "en", "zh-Hans", "zh-Hant", "ko", ...
    std::string systemLanguage = "en";
    std::string deviceModel = "Desktop";
    /// Persistent data folder (preferences, log, screenshots).
    std::string dataDir;
    bool headless = true;
    /// The scene is opened by the authoring tool to be looked at, not played: design-time aids
    /// show themselves and layout components may be run again after an edit.
    bool authoring = false;
    /// --ads on the desktop: "watch", "fail", "none", or empty for the default.
    std::string adsMode;
    /// Opens an address in the browser or store; the address is passed as data, never through a
    /// shell. Returns false when no opener is available.
    std::function<bool(const std::string&)> openUrl;

    /// Opens an address as openUrl does and later, on the main loop before a frame, tells `done`
    /// whether it opened: false when the opener failed (no browser would start), true when it
    /// succeeded or is still running after a few seconds (a browser in the foreground). `done` may
    /// run before this returns. Unset without a window.
    std::function<void(const std::string&, std::function<void(bool)>)> openUrlThen;

    /// Puts UTF-8 text on the system clipboard. Unset without one (headless runs); false when
    /// the clipboard refused it.
    std::function<bool(const std::string&)> copyText;

    /// openUrl, or false when there is no opener.
    bool tryOpenUrl(const std::string& address) const { return openUrl && openUrl(address); }
    /// openUrlThen; without it openUrl's answer at once, and false when there is no opener.
    void tryOpenUrlThen(const std::string& address, std::function<void(bool)> done) const {
        if (openUrlThen)
            openUrlThen(address, std::move(done));
        else
            done(tryOpenUrl(address));
    }
    /// copyText, or false when there is no clipboard.
    bool tryCopyText(const std::string& text) const { return copyText && copyText(text); }
};

/// The pixel size of the screen (window drawable area, or the simulated screen when headless).
struct Screen {
    int width = 640;
    int height = 1136;

    static constexpr float kReferenceWidth = 640;
    static constexpr float kReferenceHeight = 1136;

    /// Maps a point of the 640 x 1136 reference screen (origin top left) to screen pixels: the
    /// reference is scaled uniformly to fit and centred, as the interface root lays it out.
    Vec2 fromReference(Vec2 ref) const {
        float s = scaleFromReference();
        float ox = (width - kReferenceWidth * s) * 0.5f;
        float oy = (height - kReferenceHeight * s) * 0.5f;
        return {ox + ref.x * s, oy + ref.y * s};
    }
    float scaleFromReference() const {
        float sx = width / kReferenceWidth, sy = height / kReferenceHeight;
        return sx < sy ? sx : sy;
    }
};

}  // namespace eng
