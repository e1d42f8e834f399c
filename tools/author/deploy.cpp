/*
 * Works out where the deployers of a scene or prefab file put their children and writes those
 * positions into the file's text as small edits. The text is parsed twice, once into JSON to build
 * real objects and once into JsonText, which knows the byte range of each value; a Pair ties both
 * to the object built from them. The order is fixed: collect the pairs, note the positions, run
 * the deployers, then compare and edit. The caller gets an error or the new text, and no file is
 * touched here.
 */
#include "tools/author/deploy.h"

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/layout/deployer.h"
#include "tools/author/json_text.h"

namespace st::author {
namespace {

using nlohmann::json;

/// A node of the file and the object built from it.
struct Pair {
    // All three pointers are borrowed from the parsed documents and the built tree, which must
    // outlive the pair and keep their elements in place.
    const json* node;
    const JsonText* text;
    eng::SceneObject* object;
};

bool isDeployerType(const json& component) {
    // The string check comes first because get<std::string> throws on any other kind of value.
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) return false;
    const std::string type = component["type"].get<std::string>();
    return type == "CircleDeployer" || type == "GridDeployer";
}

/// The children of a node and of its object, side by side; an instance's object has the prefab's
/// children first.
std::vector<Pair> childrenOf(const Pair& p) {
    std::vector<Pair> out;
    const JsonText* kidsText = p.text->member("children");
    if (!p.node->contains("children") || !kidsText) return out;
    const json& kids = (*p.node)["children"];
    // If a prefab brings 2 children and the file adds 3, the object has 5 and first is 2, so the
    // file's child 0 is the object's child 2. The object must have at least as many children as
    // the file lists, as the subtraction is unsigned.
    const std::size_t first = p.object->childCount() - kids.size();
    for (std::size_t i = 0; i < kids.size(); ++i)
        out.push_back({&kids[i], &kidsText->items[i], p.object->child(first + i)});
    return out;
}

void collect(const Pair& p, std::vector<Pair>& all) {
    // A parent goes in before its children, and the deployers later run in this order.
    all.push_back(p);
    for (const Pair& c : childrenOf(p)) collect(c, all);
}

float coordinate(const eng::Vec3& v, std::size_t i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

std::string vec3Text(const eng::Vec3& v) {
    return "[" + shortestNumber(v.x) + ", " + shortestNumber(v.y) + ", " + shortestNumber(v.z) + "]";
}

/// Edits that make the "position" of `text` say `want`; `had` is what the object had before.
void positionEdits(const JsonText& object, const std::string& source, eng::Vec3 had, eng::Vec3 want,
                   std::vector<TextEdit>& edits) {
    if (const JsonText* pos = object.member("position")) {
        for (std::size_t i = 0; i < pos->items.size() && i < 3; ++i) {
            const JsonText& item = pos->items[i];
            // The number is compared as a float, so "0.1" equals the float made from 0.1 and its
            // text is left alone.
            float stored = static_cast<float>(
                std::strtod(source.substr(item.begin, item.end - item.begin).c_str(), nullptr));
            if (stored != coordinate(want, i))
                edits.push_back({item.begin, item.end, shortestNumber(coordinate(want, i))});
        }
        // A list of two numbers gets a third only when z is not 0: "[3, 4]" with z 5 becomes "[3,
        // 4, 5]". The insertion has no length and starts where the second number ends, so it does
        // not overlap an edit of that number.
        if (pos->items.size() == 2 && want.z != 0)
            edits.push_back({pos->items[1].end, pos->items[1].end, ", " + shortestNumber(want.z)});
        return;
    }
    // A child without a position that did not move gets no new member.
    if (had.x == want.x && had.y == want.y && had.z == want.z) return;
    // A new member, after the object's naming keys, laid out like the object's first member.
    const auto& ms = object.members;
    std::string member = "\"position\"";
    if (ms.empty()) {
        edits.push_back({object.begin + 1, object.begin + 1, member + ": " + vec3Text(want)});
        return;
    }
    // Copies what stands between the first key and its value, so the colon is spaced as in the
    // rest of the object.
    member += source.substr(ms[0].keyEnd, ms[0].value.begin - ms[0].keyEnd) + vec3Text(want);
    bool multiLine =
        source.substr(object.begin, ms[0].keyBegin - object.begin).find('\n') != std::string::npos;
    std::size_t lineStart = source.rfind('\n', ms[0].keyBegin);
    // The text before the first key on its line; it is used only when the object spans lines.
    std::string indent =
        lineStart == std::string::npos ? "" : source.substr(lineStart + 1, ms[0].keyBegin - lineStart - 1);
    std::string separator = multiLine ? ",\n" + indent : ", ";
    const JsonText::Member* anchor = nullptr;
    // There is no break, so the last naming key in file order wins. With "name", "tag" and
    // "components", the position goes in after "tag".
    for (const auto& m : ms)
        if (m.key == "prefab" || m.key == "id" || m.key == "name" || m.key == "tag" || m.key == "layer" ||
            m.key == "active")
            anchor = &m;
    if (anchor)
        edits.push_back({anchor->value.end, anchor->value.end, separator + member});
    else
        edits.push_back({ms[0].keyBegin, ms[0].keyBegin, member + separator});
}

}  // namespace

DeployOutcome deployText(eng::Engine& engine, const std::string& text, const std::string& file) {
    DeployOutcome out;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        out.error = file + ": not valid JSON: " + e.what();
        return out;
    }
    JsonText docText;
    // Both parses must see the same structure, because nodes and their text are matched by index
    // later.
    if (std::string err = parseJsonText(text, docText); !err.empty()) {
        out.error = file + ": " + err;
        return out;
    }
    const std::string kind = doc.is_object() ? doc.value("kind", "") : "";

    // Build the tree as the game would, so the deployers see the real placement of everything.
    std::vector<Pair> roots;
    // Scene and prefab root are declared outside the branches since the pairs keep raw pointers
    // into them until the end.
    eng::Scene scene("author", -1);
    std::unique_ptr<eng::SceneObject> prefabRoot;
    if (kind == "scene" && doc.contains("objects") && doc["objects"].is_array() &&
        docText.member("objects")) {
        if (std::string err = eng::buildScene(engine, doc, file, scene); !err.empty()) {
            out.error = err;
            return out;
        }
        const JsonText* objects = docText.member("objects");
        for (std::size_t i = 0; i < doc["objects"].size() && i < scene.rootCount(); ++i)
            roots.push_back({&doc["objects"][i], &objects->items[i], scene.root(i)});
    } else if (kind == "prefab" && doc.contains("object") && docText.member("object")) {
        if (std::string err = eng::buildObjectTree(engine, doc["object"], {file, nullptr}, prefabRoot);
            !err.empty()) {
            out.error = err;
            return out;
        }
        roots.push_back({&doc["object"], docText.member("object"), prefabRoot.get()});
    } else {
        out.error = file + ": not a scene or prefab file (expected \"kind\": \"scene\" or \"prefab\")";
        return out;
    }

    std::vector<Pair> all;
    for (const Pair& r : roots) collect(r, all);
    std::map<const eng::SceneObject*, eng::Vec3> before;
    // Must run before the first Deploy, which moves the objects.
    for (const Pair& p : all) before[p.object] = p.object->localPosition();

    // Outer deployers first: a circle inside a grid is centred where the grid put it.
    std::vector<Pair> placed;
    for (const Pair& p : all) {
        if (p.node->contains("prefab") || !p.node->contains("components")) continue;
        bool any = false;
        for (const json& c : (*p.node)["components"]) any = any || isDeployerType(c);
        if (!any) continue;
        for (const auto& c : p.object->components()) {
            auto* circle = dynamic_cast<CircleDeployer*>(c.get());
            auto* grid = dynamic_cast<GridDeployer*>(c.get());
            if (!circle && !grid) continue;
            // Settings are checked before Deploy runs. An error gives up the whole file, including
            // what earlier deployers placed.
            if (std::string err = deployerSettingsError(*c); !err.empty()) {
                out.error = file + ": object '" + p.object->path() + "': " + err;
                return out;
            }
            if (circle) circle->Deploy();
            if (grid) grid->Deploy();
        }
        // Only the children are noted here; their positions are read after every deployer has run.
        for (const Pair& k : childrenOf(p)) placed.push_back(k);
    }

    std::vector<TextEdit> edits;
    std::map<const JsonText*, bool> done;
    for (const Pair& k : placed) {
        // Each child is edited once at most, since two edits of the same bytes would overlap.
        if (done[k.text]) continue;
        done[k.text] = true;
        eng::Vec3 want = k.object->localPosition();
        // JSON has no way to write NaN or infinity, so such a result ends in an error.
        if (!std::isfinite(want.x) || !std::isfinite(want.y) || !std::isfinite(want.z)) {
            out.error =
                file + ": object '" + k.object->path() + "': the deployed position is not a finite number";
            return out;
        }
        positionEdits(*k.text, text, before[k.object], want, edits);
    }
    // Here changed stays false and text stays empty, so callers must look at changed before using
    // text.
    if (edits.empty()) return out;
    out.changed = true;
    // All offsets refer to the original text, so the edits are applied together.
    out.text = applyEdits(text, std::move(edits));
    return out;
}

}  // namespace st::author
