#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_assistant.h"

namespace st {

/// The block skins: skin 1 is owned from the start, the others are bought.
struct SkinRule {
    static constexpr std::int32_t MAX_NUMBER_STAGE = 4;
    static constexpr std::int32_t PRICE = 200;
    /// Buying skin s (above 1) grants character s + CHARACTER_OFFSET.
    static constexpr std::int32_t CHARACTER_OFFSET = 44;
};

/// The confirmation pop-up of a skin purchase; shown by ContentController, hidden by its buttons.
class SkinPopup : public eng::Component {
public:
    /// The skin offered.
    std::int32_t skinId = 0;

    static void reflect(eng::FieldBinder<SkinPopup>& f) { f.field("skinId", &SkinPopup::skinId); }

    /// Buys the offered skin when the coins allow: it becomes owned and used, and its character
    /// owned and current.
    void YesDidTouched();
    void NoDidTouched();
    /// Owned skins among 1 to MAX_NUMBER_STAGE.
    static std::int32_t GetTotalSkin();
};

/// A button of the pop-up: confirms (`_value` true) or cancels the purchase.
class SkinPopupButton : public ButtonAssistant {
public:
    bool _value = false;

    static void reflect(eng::FieldBinder<SkinPopupButton>& f) { f.field("_value", &SkinPopupButton::_value); }

    void OnClick() override;
};

/// One tab's content in the collection.
class Content : public eng::Component {
public:
    std::int32_t index = 0;

    static void reflect(eng::FieldBinder<Content>& f) { f.field("index", &Content::index); }
};

/// Shows one tab's content at a time and opens the purchase pop-up.
class ContentController : public eng::Component {
public:
    eng::Ref<SkinPopup> popup;
    std::vector<eng::Ref<Content>> _cotents;

    static void reflect(eng::FieldBinder<ContentController>& f) {
        f.field("popup", &ContentController::popup).field("_cotents", &ContentController::_cotents);
    }

    /// The controller of the open collection, or null before one has started.
    static ContentController* Instance() { return _instance.get(); }

    void onStart() override { _instance = this; }
    /// Offers skin `index` in the pop-up.
    void SkinDidTouchOnIndex(std::int32_t index);
    /// Shows the content whose index is `index` and hides the others.
    void UpdateContentByIndex(std::int32_t index);

private:
    static inline eng::Ref<ContentController> _instance;
};

/// One skin cell: an owned skin is chosen with a tap; one not owned shows its price and, with
/// enough coins, a tap offers it. Children by name: "PlayerFrame", "SelectedIcon", "Price",
/// "NotiSkin".
class SkinButton : public eng::Component {
public:
    /// The skin of the cell; 0 makes it inert.
    std::int32_t _ballFrameIndex = 0;

    static void reflect(eng::FieldBinder<SkinButton>& f) {
        f.field("_ballFrameIndex", &SkinButton::_ballFrameIndex);
    }

    void onStart() override;
    void onUpdate() override;
    void onClick() override { OnBallFrameClick(); }
    void OnBallFrameClick();

private:
    void ShowAppearance();
};

class TabController;

/// A tab of the collection. While its tab is active the button is hidden and `_otherSide` (the
/// tab's lit picture) shows in its place.
class TabButton : public ButtonAssistant {
public:
    eng::Ref<eng::SceneObject> _otherSide;
    std::int32_t index = 0;
    eng::Ref<TabController> _controller;

    static void reflect(eng::FieldBinder<TabButton>& f) {
        f.field("_otherSide", &TabButton::_otherSide)
            .field("index", &TabButton::index)
            .field("_controller", &TabButton::_controller);
    }

    void OnClick() override;
    void SetEnabled(bool isEnabled);
};

/// Switches the collection's tabs.
class TabController : public eng::Component {
public:
    std::vector<eng::Ref<TabButton>> _tabButtons;
    eng::Ref<ContentController> _content;

    static void reflect(eng::FieldBinder<TabController>& f) {
        f.field("_tabButtons", &TabController::_tabButtons).field("_content", &TabController::_content);
    }

    void TabButtonOnClicked(std::int32_t index);
};

}  // namespace st
