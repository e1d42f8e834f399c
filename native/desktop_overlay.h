#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace eng {
class SceneObject;
}

namespace st {

/// What the desktop plug-in shows in place of the native screens (ads, leaderboards, prompts): a
/// dialog over everything, on its own interface root in the persistent scene. A full-screen dimmer
/// takes every tap, so nothing of the game under it is clicked and the game sees its presses as
/// taken by the interface. One dialog at a time: showing again replaces it.
///
/// Objects, for finding by path: "DesktopPluginOverlay" (camera and root), its "Dimmer", and
/// "Dialog" holding "Title", "Body" and one child per button, named by its caption, with a
/// "Caption" label.
class DesktopOverlay {
public:
    struct Button {
        std::string caption;
        std::function<void()> onClick;
    };

    static constexpr const char* kObjectName = "DesktopPluginOverlay";
    /// Far above every camera of the game.
    static constexpr int kCameraDepth = 1000;
    static constexpr std::size_t kMaxButtons = 2;

    DesktopOverlay() = default;
    DesktopOverlay(const DesktopOverlay&) = delete;
    DesktopOverlay& operator=(const DesktopOverlay&) = delete;
    ~DesktopOverlay() { close(); }

    /// Shows a dialog in the running engine, replacing the one shown. Buttons past kMaxButtons are
    /// logged and left out. False, logged, when no engine runs.
    bool show(const std::string& title, const std::string& body, std::vector<Button> buttons = {});
    /// Changes the body text of the dialog shown (a countdown).
    void setBody(const std::string& body);
    /// Destroys the dialog (its objects go at the end of the frame). Nothing when none is shown.
    void close();
    /// A dialog is shown and nobody has destroyed it.
    bool isShowing() const;

private:
    eng::Ref<eng::SceneObject> root_;
    eng::Ref<eng::SceneObject> body_;
};

}  // namespace st
