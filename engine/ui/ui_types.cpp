/*
 * Ties component classes to the names they are registered under. The names are plain strings, so
 * renaming a class leaves its registered name unchanged.
 */
#include "engine/ui/ui_types.h"

#include "engine/assets/registry.h"
#include "engine/ui/alpha_tweener.h"
#include "engine/ui/button.h"
#include "engine/ui/click_area.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_rect.h"
#include "engine/ui/panel.h"
#include "engine/ui/scale_tweener.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace eng {

void registerUiTypes(ComponentRegistry& registry) {
    registry.add<Sprite>("Sprite");
    registry.add<Label>("Label");
    registry.add<Image>("Image");
    registry.add<Panel>("Panel");
    registry.add<Button>("Button");
    registry.add<ClickArea>("ClickArea");
    registry.add<AlphaTweener>("AlphaTweener");
    // Tweener itself is not registered: its pure virtual apply() means only subclasses can be
    // created.
    registry.add<ScaleTweener>("ScaleTweener");
    registry.add<UiRoot>("UiRoot");
    registry.add<LayoutRect>("LayoutRect");
}

}  // namespace eng
