/*
 * Marks the pressed tab as the active one, then switches the content to the same index.
 */
#include "game/capsules/tab_controller.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/util/string_utility.h"

namespace st {

void TabController::TabButtonOnClicked(std::int32_t index) {
    eng::Log::info(StringUtility::FormatWith("TabButtonOnClicked: index  {0}", std::to_string(index)));
    for (const auto& tab : _tabButtons) {
        if (!tab) continue;
        eng::Log::info(
            StringUtility::FormatWith("TabButtonOnClicked: loop-index  {0}", std::to_string(tab->index)));
        // The pressed tab gets false, which hides its button and lights its picture; the others
        // get true.
        tab->SetEnabled(tab->index != index);
    }
    if (_content) _content->UpdateContentByIndex(index);
}

}  // namespace st
