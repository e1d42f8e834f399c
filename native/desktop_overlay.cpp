/*
 * Builds a dialog out of engine objects: a dimmer, a box with title and body text, and a row of
 * buttons, all under one root with its own camera. show replaces the dialog that is open and keeps
 * handles to the root and to the body text's object; setBody, close and isShowing work through
 * these handles and cope with empty ones. A button only runs its callback, so the dialog stays
 * open unless something calls close.
 */
#include "native/desktop_overlay.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"

namespace st {
namespace {

// Larger than the widest screen in reference units, so the dimmer covers the bars beside the
// reference area too.
constexpr float kDimmerSize = 20000;
// Two buttons with their gap take 2 × 230 + 30 = 490 of this width; three would need 750.
constexpr float kDialogWidth = 560;
constexpr float kDialogHeight = 760;
constexpr float kButtonWidth = 230;
constexpr float kButtonHeight = 84;
// Measured from the dialog's centre: the buttons span −342 to −258, inside the box's ±380.
constexpr float kButtonsY = -300;

const eng::Color kDimmerColor{0, 0, 0, 0.7f};
const eng::Color kDialogColor = eng::Color::fromBytes(248, 246, 240);
const eng::Color kTextColor = eng::Color::fromBytes(30, 32, 44);
const eng::Color kButtonColor = eng::Color::fromBytes(52, 110, 210);
const eng::Color kCaptionColor = eng::Color::fromBytes(255, 255, 255);

// Sits on the same object as the button's click-taking panel; with an empty function a click does
// nothing.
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

eng::SceneObject* child(eng::Engine& engine, const std::string& name, eng::SceneObject* parent,
                        eng::Vec2 at) {
    eng::SceneObject* o = engine.createObject(name, parent);
    o->setLayer(eng::kUiLayer);
    o->setLocalPosition({at.x, at.y, 0});
    return o;
}

eng::Panel* addPanel(eng::SceneObject* o, eng::Vec2 size, eng::Color color, int depth, bool takesClicks) {
    eng::Panel* p = o->addComponent<eng::Panel>();
    p->width = size.x;
    p->height = size.y;
    p->color = color;
    p->depth = depth;
    p->takesClicks = takesClicks;
    return p;
}

eng::Label* addLabel(eng::SceneObject* o, const std::string& text, float fontSize, eng::Color color,
                     int depth, float maxWidth = 0) {
    eng::Label* l = o->addComponent<eng::Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    l->depth = depth;
    l->maxWidth = maxWidth;
    return l;
}

}  // namespace

// False means nothing was built, and a dialog already open stays, because the engine is checked
// before close(). An empty button list still gives a dialog, without buttons.
bool DesktopOverlay::show(const std::string& title, const std::string& body, std::vector<Button> buttons) {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        eng::Log::error("desktop plug-in: no engine to show '" + title + "' in");
        return false;
    }
    // Must come before root_ is set again, or the old dialog would stay up with no handle left to
    // close it.
    close();
    if (buttons.size() > kMaxButtons) {
        eng::Log::warning("desktop plug-in: '" + title + "' has " + std::to_string(buttons.size()) +
                          " buttons; showing the first " + std::to_string(kMaxButtons));
        buttons.resize(kMaxButtons);
    }

    eng::SceneObject* root = engine->createObject(kObjectName);
    root->setLayer(eng::kUiLayer);
    engine->markPersistent(*root);
    eng::Camera* camera = root->addComponent<eng::Camera>();
    camera->depth = kCameraDepth;
    // Without a clear this camera draws over the picture already there, so the game shows through
    // the dimmer.
    camera->clear = false;
    root->addComponent<eng::UiRoot>();

    // The dimmer takes clicks and the dialog's panel does not: a press on the box beside a button
    // falls to the dimmer, which has no action.
    addPanel(child(*engine, "Dimmer", root, {}), {kDimmerSize, kDimmerSize}, kDimmerColor, 0, true);
    eng::SceneObject* dialog = child(*engine, "Dialog", root, {});
    addPanel(dialog, {kDialogWidth, kDialogHeight}, kDialogColor, 1, false);
    addLabel(child(*engine, "Title", dialog, {0, 300}), title, 40, kTextColor, 2, kDialogWidth - 60);
    eng::SceneObject* bodyObject = child(*engine, "Body", dialog, {0, 40});
    addLabel(bodyObject, body, 28, kTextColor, 2, kDialogWidth - 80);

    float spacing = kButtonWidth + 30;
    // Centres the row: with a spacing of 260 two buttons stand at −130 and 130, a single one at 0.
    // size() is unsigned, so an empty list must not reach 0 − 1, which would wrap to a huge
    // number.
    float x = -spacing * 0.5f * static_cast<float>(buttons.size() - (buttons.empty() ? 0 : 1));
    for (Button& b : buttons) {
        eng::SceneObject* button = child(*engine, b.caption, dialog, {x, kButtonsY});
        addPanel(button, {kButtonWidth, kButtonHeight}, kButtonColor, 2, true);
        // The callback is moved out of the list here; after this only the caption of `b` may still
        // be used.
        button->addComponent<ClickAction>(std::move(b.onClick));
        addLabel(child(*engine, "Caption", button, {}), b.caption, 30, kCaptionColor, 3);
        x += spacing;
    }
    root_ = root;
    body_ = bodyObject;
    return true;
}

void DesktopOverlay::setBody(const std::string& body) {
    eng::SceneObject* o = body_.get();
    // An object waiting for its destruction can still be reached through the handle, hence the
    // second test.
    if (!o || o->isDestroyPending()) return;
    if (eng::Label* label = o->getComponent<eng::Label>()) label->text = body;
}

void DesktopOverlay::close() {
    if (eng::SceneObject* root = root_.get()) root->destroy();
    // Dropping the handles at once makes isShowing false right after close, even if the
    // destruction itself comes later.
    root_.reset();
    body_.reset();
}

bool DesktopOverlay::isShowing() const {
    eng::SceneObject* root = root_.get();
    return root && !root->isDestroyPending();
}

}  // namespace st
