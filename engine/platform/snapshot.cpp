/*
 * Turns the loaded scenes and the persistent one into a single JSON tree. takeSnapshot hands each
 * scene to writeScene, which walks its root objects; writeObject then recurses and appends each
 * object it visits to one flat list, so the nesting shows in the paths. Rounding runs once, at the
 * end, over the finished tree.
 */
#include "engine/platform/snapshot.h"

#include <cmath>

#include "engine/assets/registry.h"
#include "engine/core/engine.h"

namespace eng {
namespace {

using nlohmann::json;

// Works in place and leaves integers alone. A float goes to four decimals: 0.123456 becomes
// 1234.56, then 1235, then 0.1235.
void roundNumbers(json& j) {
    if (j.is_number_float()) {
        double v = std::round(j.get<double>() * 10000.0) / 10000.0;
        j = v == 0 ? 0.0 : v;  // no "-0.0"
    } else if (j.is_array() || j.is_object()) {
        for (auto& item : j) roundNumbers(item);
    }
}

json vec(Vec3 v) { return {v.x, v.y, v.z}; }

void writeObject(const SceneObject& o, json& list) {
    json node = {{"path", o.path()},
                 {"active", o.activeSelf()},
                 {"activeInHierarchy", o.activeInHierarchy()},
                 {"tag", o.tag()},
                 {"layer", o.layer()},
                 {"position", vec(o.position())},
                 {"localPosition", vec(o.localPosition())},
                 {"rotation", vec(o.eulerAngles())},
                 {"scale", vec(o.lossyScale())}};
    json comps = json::array();
    SaveContext ctx;
    ctx.forSnapshot = true;
    for (const auto& c : o.components()) {
        json cj = json::object();
        const Component& component = *c;
        const TypeInfo* info = ComponentRegistry::of(o.engine()).find(typeid(component));
        // A component whose type is not registered still gets an entry, just without registered
        // fields. Type and enabled are set after the fields, so they win over a field of the same
        // name.
        if (info) cj = ComponentRegistry::writeFields(*info, c.get(), ctx);
        cj["type"] = ComponentRegistry::of(o.engine()).nameOf(*c);
        cj["enabled"] = c->enabled();
        c->describe(cj);
        comps.push_back(std::move(cj));
    }
    node["components"] = std::move(comps);
    list.push_back(std::move(node));
    // The parent is already in the list, so it comes before its children. An object waiting to be
    // destroyed is left out with its whole subtree.
    for (std::size_t i = 0; i < o.childCount(); i++)
        if (!o.child(i)->isDestroyPending()) writeObject(*o.child(i), list);
}

json writeScene(const Scene& s, bool active) {
    json objects = json::array();
    for (std::size_t i = 0; i < s.rootCount(); i++)
        if (!s.root(i)->isDestroyPending()) writeObject(*s.root(i), objects);
    return {{"name", s.name()},
            {"buildIndex", s.buildIndex()},
            {"active", active},
            {"objects", std::move(objects)}};
}

}  // namespace

nlohmann::json takeSnapshot(Engine& engine) {
    json scenes = json::array();
    for (Scene* s : engine.loadedScenes()) scenes.push_back(writeScene(*s, s == engine.activeScene()));
    json out = {{"frame", engine.time().frameCount()},
                {"time", engine.time().time()},
                {"timeScale", engine.time().timeScale()},
                {"scenes", std::move(scenes)},
                {"persistent", writeScene(engine.persistentScene(), false)}};
    roundNumbers(out);
    return out;
}

}  // namespace eng
