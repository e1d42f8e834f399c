/*
 * Ties the tab buttons to the content they switch.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/capsules/content_controller.h"
#include "game/capsules/tab_button.h"

namespace st {

/// Switches the collection's tabs.
class TabController : public eng::Component {
public:
    // Tabs are matched by their own index field, not by their place in this list; empty references
    // are skipped.
    std::vector<eng::Ref<TabButton>> _tabButtons;
    // May be unset, in which case just the buttons change.
    eng::Ref<ContentController> _content;

    static void reflect(eng::FieldBinder<TabController>& f) {
        f.field("_tabButtons", &TabController::_tabButtons).field("_content", &TabController::_content);
    }

    void TabButtonOnClicked(std::int32_t index);
};

}  // namespace st
