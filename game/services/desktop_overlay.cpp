#include "game/services/desktop_overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/atlas.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/font_library.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/layout/words.h"

namespace st {
namespace {

using Accent = DesktopOverlay::Accent;

// Sizes are those of the baked pictures (content/Art/pictures.json), in reference units.
constexpr eng::Vec2 kFrame{560, 420};      // popup_frame
constexpr eng::Vec2 kTallFrame{580, 920};  // popup_frame_board
constexpr float kFrameLip = 8;             // the frame's darker lip under its face
constexpr float kRibbonHeight = 110;       // ribbon_blank_*
constexpr float kRibbonTextWidth = 300;    // what its band leaves for the title
constexpr float kRibbonBandAbove = 9;      // the band's centre above the picture's
constexpr eng::Vec2 kButton{220, 92};      // btn_blank_*
constexpr float kButtonSpacing = 250;
constexpr float kInset = 24;                 // from the frame's edge to what is inside it
constexpr eng::Vec2 kNoticeFrame{580, 128};  // notice_frame
constexpr float kNoticeY = -440;

// The table: line heights leave room for the font's full height (about 1.45 times its size).
constexpr float kHeadingFont = 28, kHeadingHeight = 44;
constexpr float kRowFont = 25, kRowHeight = 38;
constexpr float kSectionGap = 16;
constexpr float kGapHeight = 24;  // the "…" between ranks that are not next to each other
constexpr float kHeadingX = -240, kRankRight = -110, kScoreRight = 120, kYouX = 140, kBestX = -230;
constexpr float kTableWidth = 480;

const eng::Color kDimmerColor = eng::Color::fromBytes(26, 16, 32, 180);  // ui_dim
const eng::Color kInk = eng::Color::fromBytes(74, 50, 40);               // the interface's ink
const eng::Color kSoftInk = eng::Color::fromBytes(74, 50, 40, 150);
const eng::Color kBestInk = eng::Color::fromBytes(226, 120, 40);  // the orange of the best plates
const eng::Color kWhite{1, 1, 1, 1};
// Without the interface pictures (a content folder without the baked art), plain shapes.
const eng::Color kPlainFrame = eng::Color::fromBytes(255, 246, 227);
const eng::Color kPlainButton = eng::Color::fromBytes(91, 200, 91);

const char* accentName(Accent a) {
    switch (a) {
        case Accent::Pink: return "pink";
        case Accent::Orange: return "orange";
        case Accent::Teal: return "teal";
        case Accent::Purple: return "purple";
        case Accent::Green: return "green";
    }
    return "green";
}

class ClickAction : public eng::Component {
public:
    explicit ClickAction(std::function<void()> action) : action_(std::move(action)) {}
    void onClick() override {
        // The action may close the dialog, and with it this component: hold the function meanwhile.
        auto action = action_;
        if (action) action();
    }

private:
    std::function<void()> action_;
};

// The view in reference units: the reference area and the bars beside or above it.
eng::Vec2 viewSize(eng::Engine& engine) {
    const eng::Screen& s = engine.screen();
    float scale = s.scaleFromReference();
    if (scale <= 0) return {eng::Screen::kReferenceWidth, eng::Screen::kReferenceHeight};
    return {s.width / scale, s.height / scale};
}

// Keeps the dimmer as large as the view, whatever the window does; a unit more on each side so
// rounding leaves no line uncovered.
class FillView : public eng::Component {
public:
    void onUpdate() override { fit(*this, engine()); }
    static void fit(eng::Component& c, eng::Engine& engine) {
        if (auto* panel = c.object().getComponent<eng::Panel>()) {
            eng::Vec2 v = viewSize(engine);
            panel->width = v.x + 2;
            panel->height = v.y + 2;
        }
    }
};

std::shared_ptr<eng::Atlas> interfaceAtlas(eng::Engine& engine) {
    static bool warned = false;
    std::string error;
    auto atlas = eng::Resources::of(engine).tryLoad<eng::Atlas>(DesktopOverlay::kAtlas, error);
    if (!atlas && !warned) {
        warned = true;
        eng::Log::warning("desktop plug-in: no interface pictures (" + error + "); dialogs are drawn plain");
    }
    return atlas;
}

eng::SceneObject* child(eng::Engine& engine, const std::string& name, eng::SceneObject* parent,
                        eng::Vec2 at) {
    eng::SceneObject* o = engine.createObject(name, parent);
    o->setLayer(eng::kUiLayer);
    o->setLocalPosition({at.x, at.y, 0});
    return o;
}

// A persistent interface root over the game, drawn by a camera of its own at `depth`, that keeps what is
// under it visible.
eng::SceneObject* overlayRoot(eng::Engine& engine, const std::string& name, int depth) {
    eng::SceneObject* root = child(engine, name, nullptr, {});
    engine.markPersistent(*root);
    eng::Camera* camera = root->addComponent<eng::Camera>();
    camera->depth = depth;
    camera->clear = false;
    root->addComponent<eng::UiRoot>();
    return root;
}

// A word of the dialogs in the device language (see words::dialog).
std::string say(eng::Engine& engine, const std::string& english, const std::string& argument = "") {
    return words::dialog(english, pictureLanguageOf(engine.platform().systemLanguage), argument);
}

// How wide `text` is at `fontSize`, as a label draws it on this screen; 0 without a font.
float textWidth(eng::Engine& engine, const std::string& text, float fontSize) {
    float scale = engine.screen().scaleFromReference();
    int pixels = static_cast<int>(std::lround(fontSize * scale));
    if (text.empty() || pixels <= 0) return 0;
    int w = eng::FontLibrary::shared().textWidth(text, pixels, engine.platform().systemLanguage);
    return static_cast<float>(w) / scale;
}

// The font size, at most `fontSize`, at which `text` takes at most `width`.
float fittingFont(eng::Engine& engine, const std::string& text, float fontSize, float width) {
    float w = textWidth(engine, text, fontSize);
    if (w <= width) return fontSize;
    // Glyph widths do not shrink exactly in step with the size: a little to spare.
    return std::max(1.0f, std::floor(fontSize * width / w * 0.97f));
}

eng::Label* addLabel(eng::SceneObject* o, const std::string& text, float fontSize, eng::Color color,
                     int depth, float maxWidth = 0, eng::Vec2 pivot = {0.5f, 0.5f}) {
    eng::Label* l = o->addComponent<eng::Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    l->depth = depth;
    l->maxWidth = maxWidth;
    l->pivot = pivot;
    l->alignment = pivot.x == 0   ? eng::TextAlignment::Left
                   : pivot.x == 1 ? eng::TextAlignment::Right
                                  : eng::TextAlignment::Center;
    return l;
}

// White words with the ink drop under them, as the game's own captions are drawn.
eng::Label* addRaisedLabel(eng::Engine& engine, eng::SceneObject* o, const std::string& text, float fontSize,
                           int depth, float maxWidth = 0) {
    addLabel(child(engine, "Shadow", o, {0, -3}), text, fontSize, kInk, depth, maxWidth);
    return addLabel(o, text, fontSize, kWhite, depth + 1, maxWidth);
}

// The rows a section keeps when it may show `most`: its best, or its best but one and the
// player's own row when that is further down.
std::vector<DesktopOverlay::TableRow> keptRows(const DesktopOverlay::TableSection& s, std::size_t most) {
    if (s.rows.size() <= most) return s.rows;
    auto own = std::find_if(s.rows.begin(), s.rows.end(), [](const auto& r) { return r.own; });
    std::vector<DesktopOverlay::TableRow> out(s.rows.begin(),
                                              s.rows.begin() + static_cast<std::ptrdiff_t>(most));
    if (own != s.rows.end() && static_cast<std::size_t>(own - s.rows.begin()) >= most) out.back() = *own;
    return out;
}

// Whether ranks are skipped between row `r` and the one before it.
bool gapBefore(const std::vector<DesktopOverlay::TableRow>& rows, std::size_t r) {
    return r > 0 && rows[r].rank > rows[r - 1].rank + 1;
}

float sectionsHeight(const std::vector<DesktopOverlay::TableSection>& sections, std::size_t count,
                     std::size_t most) {
    float h = 0;
    for (std::size_t i = 0; i < count; i++) {
        std::vector<DesktopOverlay::TableRow> rows = keptRows(sections[i], most);
        std::size_t lines = std::max<std::size_t>(1, rows.size());
        std::size_t gaps = 0;
        for (std::size_t r = 0; r < rows.size(); r++) gaps += gapBefore(rows, r) ? 1 : 0;
        h += (i ? kSectionGap : 0) + kHeadingHeight + static_cast<float>(lines) * kRowHeight +
             static_cast<float>(gaps) * kGapHeight;
    }
    return h;
}

}  // namespace

eng::SceneObject* DesktopOverlay::openDialog(const std::string& title, bool tall, Accent accent) {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        eng::Log::error("desktop plug-in: no engine to show '" + title + "' in");
        return nullptr;
    }
    close();
    auto atlas = interfaceAtlas(*engine);

    eng::SceneObject* root = overlayRoot(*engine, kObjectName, kCameraDepth);

    eng::SceneObject* dimmer = child(*engine, "Dimmer", root, {});
    eng::Panel* dim = dimmer->addComponent<eng::Panel>();
    dim->color = kDimmerColor;
    dim->takesClicks = true;
    FillView::fit(*dimmer->addComponent<FillView>(), *engine);

    eng::Vec2 frame = tall ? kTallFrame : kFrame;
    eng::SceneObject* dialog = child(*engine, "Dialog", root, {});
    eng::addPictureOrPanel(dialog, atlas, tall ? "popup_frame_board" : "popup_frame", frame, kPlainFrame, 1,
                           false);

    float ribbonY = frame.y / 2 - kInset - kRibbonHeight / 2 + 4;
    eng::SceneObject* titleObject = child(*engine, "Title", dialog, {0, ribbonY + kRibbonBandAbove});
    std::string ribbon = std::string("ribbon_blank_") + accentName(accent);
    if (atlas && atlas->frame(ribbon))
        eng::addPictureOrPanel(child(*engine, "Ribbon", titleObject, {0, -kRibbonBandAbove}), atlas, ribbon,
                               {}, {}, 2, false);
    float font = fittingFont(*engine, title, 38, kRibbonTextWidth);
    eng::Label* titleLabel = addRaisedLabel(*engine, titleObject, title, font, 4, kRibbonTextWidth + 40);
    if (!atlas || !atlas->frame(ribbon)) titleLabel->color = kInk;

    root_ = root;
    return dialog;
}

void DesktopOverlay::addButtons(eng::SceneObject& dialog, std::vector<Button> buttons, float y) {
    eng::Engine& engine = dialog.engine();
    if (buttons.size() > kMaxButtons) {
        eng::Log::warning("desktop plug-in: a dialog has " + std::to_string(buttons.size()) +
                          " buttons; showing the first " + std::to_string(kMaxButtons));
        buttons.resize(kMaxButtons);
    }
    auto atlas = interfaceAtlas(engine);
    float x = -kButtonSpacing * 0.5f * static_cast<float>(buttons.size() - (buttons.empty() ? 0 : 1));
    for (std::size_t i = 0; i < buttons.size(); i++) {
        Button& b = buttons[i];
        // The last of two dismisses and is grey, as the game's own "no" is.
        bool dismiss = buttons.size() > 1 && i + 1 == buttons.size();
        eng::SceneObject* button = child(engine, b.caption, &dialog, {x, y});
        eng::addPictureOrPanel(button, atlas, dismiss ? "btn_blank_grey" : "btn_blank_green", kButton,
                               kPlainButton, 2, true);
        button->addComponent<ClickAction>(std::move(b.onClick));
        // The face sits above the button's darker lip.
        eng::SceneObject* caption = child(engine, "Caption", button, {0, 4});
        std::string words = say(engine, b.caption);
        addRaisedLabel(engine, caption, words, fittingFont(engine, words, 34, kButton.x - 48), 4);
        x += kButtonSpacing;
    }
}

bool DesktopOverlay::show(const std::string& title, const std::string& body, std::vector<Button> buttons,
                          Accent accent) {
    eng::SceneObject* dialog = openDialog(title, false, accent);
    if (!dialog) return false;
    eng::Engine& engine = dialog->engine();
    float buttonsY = -kFrame.y / 2 + kFrameLip + kInset + kButton.y / 2;
    eng::SceneObject* bodyObject = child(engine, "Body", dialog, {0, buttons.empty() ? -20.0f : 10.0f});
    addLabel(bodyObject, body, 28, kInk, 3, kFrame.x - 80);
    addButtons(*dialog, std::move(buttons), buttonsY);
    body_ = bodyObject;
    return true;
}

bool DesktopOverlay::showTable(const std::string& title, const std::vector<TableSection>& sections,
                               std::vector<Button> buttons, Accent accent) {
    eng::SceneObject* dialog = openDialog(title, true, accent);
    if (!dialog) return false;
    eng::Engine& engine = dialog->engine();
    auto atlas = interfaceAtlas(engine);
    float buttonsY = -kTallFrame.y / 2 + kFrameLip + kInset + kButton.y / 2;
    float top = kTallFrame.y / 2 - kInset - kRibbonHeight - kInset / 2;
    float bottom = buttonsY + kButton.y / 2 + kInset / 2;
    float room = top - bottom;

    // The most rows every section may keep and still fit; failing that, one row each for the
    // sections that fit and a line for the rest.
    std::size_t most = 1, shown = sections.size();
    for (const TableSection& s : sections) most = std::max(most, s.rows.size());
    while (most > 1 && sectionsHeight(sections, shown, most) > room) most--;
    while (shown > 0 &&
           sectionsHeight(sections, shown, most) + (shown < sections.size() ? kRowHeight : 0) > room)
        shown--;

    eng::SceneObject* table = child(engine, "Table", dialog, {});
    float y = top;
    for (std::size_t i = 0; i < shown; i++) {
        const TableSection& s = sections[i];
        if (i) y -= kSectionGap;
        eng::SceneObject* section = child(engine, s.heading, table, {});
        std::string heading = say(engine, s.heading);
        addLabel(child(engine, "Heading", section, {kHeadingX, y - kHeadingHeight / 2}), heading,
                 fittingFont(engine, heading, kHeadingFont, kTableWidth), kInk, 3, 0, {0, 0.5f});
        y -= kHeadingHeight;
        std::vector<TableRow> rows = keptRows(s, most);
        if (rows.empty()) {
            addLabel(child(engine, "Empty", section, {0, y - kRowHeight / 2}), s.emptyText, kRowFont - 2,
                     kSoftInk, 3);
            y -= kRowHeight;
        }
        int gaps = 0;
        for (std::size_t r = 0; r < rows.size(); r++) {
            if (gapBefore(rows, r)) {
                addLabel(child(engine, "Gap" + std::to_string(++gaps), section,
                               {kRankRight - 14, y - kGapHeight / 2}),
                         "…", kRowFont - 2, kSoftInk, 3);
                y -= kGapHeight;
            }
            eng::SceneObject* row =
                child(engine, "Row" + std::to_string(r + 1), section, {0, y - kRowHeight / 2});
            std::string rank = std::to_string(rows[r].rank) + ".";
            std::string score = std::to_string(rows[r].score);
            addLabel(child(engine, "Rank", row, {kRankRight, 0}), rank, kRowFont, kInk, 3, 0, {1, 0.5f});
            addLabel(child(engine, "Score", row, {kScoreRight, 0}), score,
                     fittingFont(engine, score, kRowFont, kScoreRight - kRankRight - 20), kInk, 3, 0,
                     {1, 0.5f});
            if (rows[r].own) {
                eng::addPictureOrPanel(child(engine, "Mark", row, {0, 0}), atlas, "row_mark",
                                       {kTableWidth + 20, kRowHeight - 2},
                                       eng::Color::fromBytes(255, 224, 138), 2, false);
                addLabel(child(engine, "You", row, {kYouX, 0}), say(engine, "You"), kRowFont - 3, kInk, 3, 0,
                         {0, 0.5f});
            }
            if (rows[r].best)
                addLabel(child(engine, "Best", row, {kBestX, 0}), say(engine, "Best"), kRowFont - 5, kBestInk,
                         3, 0, {0, 0.5f});
            y -= kRowHeight;
        }
    }
    if (shown < sections.size()) {
        std::size_t rest = sections.size() - shown;
        addLabel(child(engine, "More", table, {0, y - kRowHeight / 2}),
                 say(engine, rest == 1 ? "and {0} more board" : "and {0} more boards", std::to_string(rest)),
                 kRowFont - 2, kSoftInk, 3);
    }
    addButtons(*dialog, std::move(buttons), buttonsY);
    return true;
}

void DesktopOverlay::setBody(const std::string& body) {
    eng::SceneObject* o = body_.get();
    if (!o || o->isDestroyPending()) return;
    if (eng::Label* label = o->getComponent<eng::Label>()) label->text = body;
}

void DesktopOverlay::close() {
    if (eng::SceneObject* root = root_.get()) root->destroy();
    root_.reset();
    body_.reset();
}

bool DesktopOverlay::isShowing() const {
    eng::SceneObject* root = root_.get();
    return root && !root->isDestroyPending();
}

bool DesktopOverlay::notify(const std::string& text) {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        eng::Log::error("desktop plug-in: no engine to show the notice '" + text + "' in");
        return false;
    }
    closeNotice();
    auto atlas = interfaceAtlas(*engine);
    eng::SceneObject* root = overlayRoot(*engine, kNoticeObjectName, kCameraDepth + 1);
    eng::addPictureOrPanel(child(*engine, "Frame", root, {0, kNoticeY}), atlas, "notice_frame", kNoticeFrame,
                           kPlainFrame, 1, false);
    addLabel(child(*engine, "Text", root, {0, kNoticeY}), text, 24, kInk, 2, kNoticeFrame.x - 60);
    notice_ = root;
    return true;
}

void DesktopOverlay::closeNotice() {
    if (eng::SceneObject* root = notice_.get()) root->destroy();
    notice_.reset();
}

bool DesktopOverlay::isNoticeShowing() const {
    eng::SceneObject* root = notice_.get();
    return root && !root->isDestroyPending();
}

}  // namespace st
