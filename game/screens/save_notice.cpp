/*
 * Watches the preference store's save counter each frame and turns a new outcome into a banner,
 * which is built afresh for each change of message. A failure banner stays until a later save
 * succeeds; the one that reports success counts itself down and goes. showing_ and banner_ are set
 * together at the end of show and cleared together in hide, so onUpdate can take showing_ as the
 * current state.
 */
#include "game/screens/save_notice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/assets/atlas.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "engine/ui/font_library.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_rect.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/data/prefs/prefs_utility.h"

namespace st {
namespace {

// The game's interface pictures (content/Art/pictures.json): the notice plate and the red badge.
constexpr const char* kAtlas = "Atlas/Atlas_005";
constexpr eng::Vec2 kFrame{580, 128};  // notice_frame
constexpr float kBadge = 44;           // badge_noti
constexpr float kInset = 20;
// Under the play's score plate (its lower edge at 458) and the pause button, anchored to the top.
constexpr float kFrameY = 458 - 22 - kFrame.y / 2;
constexpr float kFontSize = 26;
constexpr float kTextWidth = kFrame.x - 2 * kInset - 24;

const eng::Color kInk = eng::Color::fromBytes(74, 50, 40);  // the interface's ink
const eng::Color kPlainFrame = eng::Color::fromBytes(255, 251, 242);
const eng::Color kPlainBadge = eng::Color::fromBytes(226, 74, 74);

eng::SceneObject* child(eng::Engine& engine, const char* name, eng::SceneObject* parent, eng::Vec2 at) {
    eng::SceneObject* o = engine.createObject(name, parent);
    o->setLayer(eng::kUiLayer);
    o->setLocalPosition({at.x, at.y, 0});
    return o;
}

// The font size, at most kFontSize, at which every line of `text` takes at most `width`.
float fittingFont(eng::Engine& engine, const std::string& text, float width) {
    // Text is measured in real pixels at the screen's scale, then divided back into reference
    // units to compare with `width`. If the widest line is 600 for a width of 516, the result is
    // 26 * 516 / 600 * 0.97 = 21.7, floored to 21.
    float scale = engine.screen().scaleFromReference();
    int pixels = static_cast<int>(std::lround(kFontSize * scale));
    // A scale so small that the font rounds to no pixels has nothing to measure; leaving here also
    // keeps a zero scale out of the division below.
    if (pixels <= 0) return kFontSize;
    float widest = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        widest = std::max(widest, static_cast<float>(eng::FontLibrary::shared().textWidth(
                                      line, pixels, engine.platform().systemLanguage)) /
                                      scale);
    if (widest <= width) return kFontSize;
    // Glyph widths do not shrink exactly in step with the size: a little to spare.
    return std::max(1.0f, std::floor(kFontSize * width / widest * 0.97f));
}

}  // namespace

void SaveNotice::onUpdate() {
    const eng::PrefStore& store = PrefsUtility::Store();
    // The counter, not the outcome, tells that a save happened. Several saves between two frames
    // are judged by the last one alone.
    if (store.saveCount() != seenSaves_) {
        seenSaves_ = store.saveCount();
        const eng::SaveOutcome& last = store.lastSave();
        // A success matters only when it ends a failure on show. With no banner, or with the
        // success banner already up, it changes nothing, so frequent saves do not restart the
        // countdown.
        if (!last.saved)
            show(saveNoticeMessageOf(last.failure));
        else if (showing_ && showing_ != SaveNoticeMessage::WorksAgain)
            show(SaveNoticeMessage::WorksAgain);
    }
    if (showing_ == SaveNoticeMessage::WorksAgain) {
        worksAgainLeft_ -= engine().time().unscaledDeltaTime();
        if (worksAgainLeft_ <= 0) hide();
    }
}

std::optional<SaveNoticeMessage> SaveNotice::Showing() const { return showing_; }

void SaveNotice::show(SaveNoticeMessage message) {
    // Repeated failures for the same reason keep the banner they have; if its object is gone, it
    // is built again.
    if (showing_ == message && banner_) return;
    hide();
    eng::Engine& e = engine();
    const bool failure = message != SaveNoticeMessage::WorksAgain;
    const std::string text = saveNoticeText(message, pictureLanguageOf(e.platform().systemLanguage));

    std::string error;
    std::shared_ptr<eng::Atlas> atlas = eng::Resources::of(e).tryLoad<eng::Atlas>(kAtlas, error);
    if (!atlas)
        eng::Log::warning("SaveNotice: no interface pictures (" + error + "); the notice is drawn plain");

    eng::SceneObject* banner = child(e, kObjectName, &object(), {});
    eng::Camera* camera = banner->addComponent<eng::Camera>();
    camera->depth = kCameraDepth;
    // Clearing would wipe what the cameras below have drawn; the banner is laid over it instead.
    camera->clear = false;
    banner->addComponent<eng::UiRoot>();

    eng::SceneObject* frame = child(e, "Frame", banner, {0, kFrameY});
    eng::LayoutRect* rect = frame->addComponent<eng::LayoutRect>();
    rect->anchor = {0.5f, 1};
    // kFrameY is measured from the screen's centre, but the anchor is the middle of the top edge,
    // so half the reference height is taken off to give an offset from that edge.
    rect->setAnchoredPosition({0, kFrameY - eng::Screen::kReferenceHeight / 2});
    eng::addPictureOrPanel(frame, atlas, "notice_frame", kFrame, kPlainFrame, 1, false);
    float textX = 0, textWidth = kTextWidth;
    if (failure) {
        // The badge's centre is -290 + 20 + 22 = -248, so the words may start at -248 + 22 + 8 =
        // -218.
        const float badgeX = -kFrame.x / 2 + kInset + kBadge / 2;
        eng::addPictureOrPanel(child(e, "Badge", frame, {badgeX, 2}), atlas, "badge_noti", {kBadge, kBadge},
                               kPlainBadge, 2, false);
        // The words take what the badge leaves, centred in it.
        const float left = badgeX + kBadge / 2 + 8;
        // From -218 to the right inset at 270 the width is 488 and the centre 26.
        textWidth = kFrame.x / 2 - kInset - left;
        textX = (left + kFrame.x / 2 - kInset) / 2;
    }
    eng::Label* label = child(e, "Text", frame, {textX, 2})->addComponent<eng::Label>();
    label->text = text;
    label->fontSize = fittingFont(e, text, textWidth);
    label->color = kInk;
    label->depth = 3;
    label->alignment = eng::TextAlignment::Center;

    banner_ = banner;
    showing_ = message;
    // Set for every message, but counted down only while WorksAgain is showing.
    worksAgainLeft_ = kWorksAgainSeconds;
    eng::Log::info(std::string("SaveNotice: ") +
                   (failure ? "shows that progress cannot be saved" : "shows that saving works again"));
}

void SaveNotice::hide() {
    // show calls this before building, so there may be no banner yet.
    if (eng::SceneObject* banner = banner_.get()) banner->destroy();
    banner_.reset();
    showing_.reset();
}

}  // namespace st
