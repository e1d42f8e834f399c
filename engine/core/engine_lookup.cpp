/*
 * Resolves object paths and walks the object trees, each parent before its children. Loaded scenes
 * come first, in order, and the persistent scene last. The active walk skips inactive or dying
 * subtrees and can be stopped by its visitor, while the full walk visits everything.
 */
#include "engine/core/engine.h"

namespace eng {

SceneObject* Engine::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    // "Menu/Panel/Title" splits into head "Menu" and rest "Panel/Title"; without a slash, rest is
    // empty.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto search = [&](const Scene& s) -> SceneObject* {
        for (const auto& r : s.roots_) {
            if (r->destroyPending_) continue;
            // A root with the right name but no match below it does not end the search, so a later
            // root of the same name still gets its turn.
            if (r->name_ == head)
                if (SceneObject* hit = r->find(rest)) return hit;
        }
        return nullptr;
    };
    for (const auto& s : scenes_)
        if (SceneObject* hit = search(*s)) return hit;
    if (SceneObject* hit = search(*persistent_)) return hit;
    // A bare name also matches any object by name, depth-first.
    if (slash == std::string_view::npos) {
        SceneObject* found = nullptr;
        forEachObject([&](SceneObject& o) {
            if (!found && o.name_ == head && !o.destroyPending_) found = &o;
        });
        return found;
    }
    return nullptr;
}

namespace {
// False means only that the visitor asked to stop. A skipped subtree returns true, so its siblings
// are still visited.
bool visitActive(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
    if (!o.activeSelf() || o.isDestroyPending()) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.childCount(); i++)
        if (!visitActive(*o.child(i), visit)) return false;
    return true;
}
void visitAll(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); i++) visitAll(*o.child(i), visit);
}
}  // namespace

void Engine::forEachActiveObject(const std::function<bool(SceneObject&)>& visit) const {
    for (const auto& s : scenes_)
        for (const auto& r : s->roots_)
            if (!visitActive(*r, visit)) return;
    for (const auto& r : persistent_->roots_)
        if (!visitActive(*r, visit)) return;
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& visit) const {
    for (const auto& s : scenes_)
        for (const auto& r : s->roots_) visitAll(*r, visit);
    for (const auto& r : persistent_->roots_) visitAll(*r, visit);
}

}  // namespace eng
