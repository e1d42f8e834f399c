#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace eng {
class SceneObject;
}

namespace st {

/// What the desktop plug-in shows in place of the native screens (ads, leaderboards, prompts): a
/// dialog over everything, on its own interface root in the persistent scene, drawn from the
/// game's interface pictures (Atlas/Atlas_005: a popup frame, a coloured ribbon under the title,
/// raised buttons). A dimmer the size of the view takes every tap, so nothing of the game under it
/// is clicked and the game sees its presses as taken by the interface. One dialog at a time:
/// showing again replaces it.
///
/// Objects, for finding by path: "DesktopPluginOverlay" (camera and root), its "Dimmer", and
/// "Dialog" holding "Title", then "Body" (a text) or "Table" (a leaderboard), and one child per
/// button, named by its caption, with a "Caption" label. A table holds one child per section,
/// named by its heading, with a "Heading" label and rows "Row1", "Row2", ..., each with "Rank" and
/// "Score" labels, on the player's own row a "You" label over a "Mark", and on the player's best a
/// "Best" label. Where ranks are skipped between two rows, a "Gap1", "Gap2", ... line ("…") comes
/// between them.
///
/// Objects are named by the English words; what they show is in the device language (words::dialog):
/// button captions, section headings and the table's own words are translated here, titles, bodies
/// and notices by the caller.
///
/// Apart from dialogs, a notice: one line or two at the bottom of the screen, on the root
/// "DesktopPluginNotice" ("Frame", "Text"), above the dialogs, taking no taps.
class DesktopOverlay {
public:
    struct Button {
        std::string caption;
        std::function<void()> onClick;
    };
    /// The colour of the ribbon under the title.
    enum class Accent { Pink, Orange, Teal, Purple, Green };
    struct TableRow {
        int rank = 0;
        std::int64_t score = 0;
        bool own = false;   // the player's own rank: marked
        bool best = false;  // the player's best score: tagged
    };
    /// A board: its rows best first (the player's own row may follow the best ones); `emptyText`
    /// when there are none.
    struct TableSection {
        std::string heading;
        std::vector<TableRow> rows;
        std::string emptyText;
    };

    static constexpr const char* kObjectName = "DesktopPluginOverlay";
    static constexpr const char* kNoticeObjectName = "DesktopPluginNotice";
    /// Far above every camera of the game.
    static constexpr int kCameraDepth = 1000;
    static constexpr std::size_t kMaxButtons = 2;
    static constexpr const char* kAtlas = "Atlas/Atlas_005";

    DesktopOverlay() = default;
    DesktopOverlay(const DesktopOverlay&) = delete;
    DesktopOverlay& operator=(const DesktopOverlay&) = delete;
    ~DesktopOverlay() {
        close();
        closeNotice();
    }

    /// Shows a dialog in the running engine, replacing the one shown. Buttons past kMaxButtons are
    /// logged and left out. False, logged, when no engine runs.
    bool show(const std::string& title, const std::string& body, std::vector<Button> buttons = {},
              Accent accent = Accent::Green);
    /// Shows a table dialog (the leaderboards), laid out to fit its frame: when the sections do
    /// not fit, each keeps fewer rows (the player's own row stays), and sections that still do not
    /// fit are summed up in a last line.
    bool showTable(const std::string& title, const std::vector<TableSection>& sections,
                   std::vector<Button> buttons, Accent accent = Accent::Purple);
    /// Changes the body text of the dialog shown (a countdown).
    void setBody(const std::string& body);
    /// Destroys the dialog (its objects go at the end of the frame). Nothing when none is shown.
    void close();
    /// A dialog is shown and nobody has destroyed it.
    bool isShowing() const;

    /// Shows a notice, replacing the one shown; it stays until closeNotice.
    bool notify(const std::string& text);
    void closeNotice();
    bool isNoticeShowing() const;

private:
    eng::SceneObject* openDialog(const std::string& title, bool tall, Accent accent);
    void addButtons(eng::SceneObject& dialog, std::vector<Button> buttons, float y);

    eng::Ref<eng::SceneObject> root_;
    eng::Ref<eng::SceneObject> body_;
    eng::Ref<eng::SceneObject> notice_;
};

}  // namespace st
