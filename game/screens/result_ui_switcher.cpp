/*
 * Once on start, sets the enabled state of every other component on this object and its active
 * descendants: on when both the play's result and the game type are among the configured flags,
 * off otherwise. A result that changes later shows only after another call of UpdateState.
 */
#include "game/screens/result_ui_switcher.h"

#include "engine/core/scene_object.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"

namespace st {
namespace {

void SwitchComponents(eng::SceneObject& o, const eng::Component& except, bool enable) {
    for (const auto& c : o.components())
        if (c.get() != &except && c->enabled() != enable) c->setEnabled(enable);
    // An inactive child is skipped with its whole subtree.
    for (eng::SceneObject* child : o.children())
        if (child->activeSelf()) SwitchComponents(*child, except, enable);
}

}  // namespace

ResultType ResultUISwitcher::CurrentResultType() {
    const CacheData& cache = CacheData::Entity();
    if (!cache.IsClear) return ResultType::GameOver;
    ProjectSetting& settings = ProjectSetting::Entity();
    // With StageNum 10, clearing stage 10 gives AllClear and stage 9 gives Clear.
    if (settings.GameType() == GameType::Mini || cache.StageNo >= settings.StageNum)
        return ResultType::AllClear;
    return ResultType::Clear;
}

void ResultUISwitcher::UpdateState() {
    const bool enable =
        Contains(_targetResultType, static_cast<std::int32_t>(CurrentResultType())) &&
        Contains(_targetGameType, static_cast<std::int32_t>(ProjectSetting::Entity().GameType()));
    SwitchComponents(object(), *this, enable);
}

}  // namespace st
