#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/label.h"
#include "game/frame/click_receiver.h"

namespace eng {
class SceneObject;
class Sprite;
}  // namespace eng

namespace st {

/// The grid of the collection's cells. Holds the one selection mark shown among them, and shows the
/// chosen character's name.
class MainGridController : public eng::Component {
public:
    /// Shows the name of the last used character.
    eng::Ref<eng::Label> _nameLabel;

    static void reflect(eng::FieldBinder<MainGridController>& f) {
        f.field("_nameLabel", &MainGridController::_nameLabel);
    }

    /// The grid of the open collection, or null before one has started.
    static MainGridController* Instance() { return _instance.get(); }

    void onStart() override { _instance = this; }
    /// Names the chosen character when the choice changes.
    void onUpdate() override;
    /// Makes every "SelectedIcon" sprite under the grid fully transparent, hidden ones included.
    void disableCurrentSelection();

private:
    static inline eng::Ref<MainGridController> _instance;
    std::int32_t _namedCharacter = 0;  // whose name the label shows
};

/// One cell of the character grid: an owned character shows its picture and is chosen with a tap; a
/// character not owned yet shows an empty frame and, for a mission character whose stage is still
/// to clear, the level that earns it. Children by name: "PlayerFrame" (picture), "SelectedIcon"
/// (mark), optionally one Label (the level hint).
class CollectionButton : public eng::Component {
public:
    /// Characters from this index on are earned by mission stages (index - kMissionOffset).
    static constexpr std::int32_t kFirstMissionCharacter = 49;
    static constexpr std::int32_t kMissionOffset = 42;

    /// The character of the cell; 0 makes it inert.
    std::int32_t _ballFrameIndex = 0;

    static void reflect(eng::FieldBinder<CollectionButton>& f) {
        f.field("_ballFrameIndex", &CollectionButton::_ballFrameIndex);
    }

    void onStart() override;
    void onUpdate() override;
    void onClick() override { OnBallFrameClick(); }

    /// Chooses the cell's character when it is owned.
    void OnBallFrameClick();
    /// Leaves the collection for the scene before it, asking mode select to show again the page
    /// that was left.
    static void OnBackToPrevSceneClick();
    /// The mode-select request that shows again the page whose state is `page`.
    static std::int32_t ReturnPage(std::int32_t page);

private:
    void ShowAppearance();
};

/// The collection's back button.
class CollectionBackButton : public ClickReceiver {
public:
    static void reflect(eng::FieldBinder<CollectionBackButton>&) {}
    void OnClick() override { CollectionButton::OnBackToPrevSceneClick(); }
};

/// The first object named `name` among the descendants of `root` (itself excluded), hidden ones
/// included, breadth first; null when there is none.
eng::SceneObject* findDescendant(eng::SceneObject& root, const char* name);
/// The Sprite of the first descendant named `name`, or null.
eng::Sprite* descendantSprite(eng::SceneObject& root, const char* name);
/// A locked cell: its own sprite and every state of its button show the plain frame.
void showLockedFrame(eng::SceneObject& cell);

}  // namespace st
