/*
 * Builds object trees, scenes and prefabs from JSON, and writes live trees back to JSON so they
 * can be copied. A build takes two passes through TreeBuilder: build() creates objects, components
 * and the id table, then resolve() reads the component fields, when every id is known. Prefab
 * files, prefab instances and clones all go through buildObjectTree, while a scene shares one
 * builder between its roots. Errors travel back as text, with an empty string for success, and new
 * trees are handed over after a whole build has succeeded. registerContentLoaders connects all
 * this to the engine.
 */
#include "engine/assets/content.h"

#include <map>

#include "engine/assets/atlas.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/json_scan.h"
#include "engine/core/log.h"

namespace eng {
namespace {

using nlohmann::json;

const std::vector<std::string> kObjectKeys = {"id",         "name",     "tag",      "layer",
                                              "active",     "position", "rotation", "scale",
                                              "components", "children", "prefab"};
// "components" is not in this list, so an instance that tries to add or change components is
// refused as having an unknown key.
const std::vector<std::string> kInstanceKeys = {"id",       "name",     "tag",   "layer",    "active",
                                                "position", "rotation", "scale", "children", "prefab"};
const std::vector<std::string> kComponentReserved = {"type", "enabled"};

// Far beyond any authored content; bounds the recursion of building (and later copying, writing and
// freeing) a tree, so a hostile file gets an error instead of overflowing the stack.
constexpr int kMaxObjectDepth = 256;
// Each object level takes two JSON levels, and fields a few more.
constexpr int kMaxJsonDepth = 4 * kMaxObjectDepth;
// Bounds what one content file can make us allocate.
constexpr std::uint64_t kMaxContentBytes = 64u << 20;

// How deep the object being built is, counted on through prefab instances (whose trees are built by
// builders of their own) so that a chain of prefabs cannot nest deeper than one file.
thread_local int gBuildDepth = 0;

// Counts one level for as long as it lives, so each return path out of build(), failures included,
// takes its level off again. A copy would be counted down without having been counted up, hence no
// copying.
struct BuildDepth {
    BuildDepth() { ++gBuildDepth; }
    ~BuildDepth() { --gBuildDepth; }
    BuildDepth(const BuildDepth&) = delete;
    BuildDepth& operator=(const BuildDepth&) = delete;
};

// Work put off until resolve(). The pointers are borrowed: the component belongs to its object's
// tree and the node to the parsed document, so both must still exist, and the document must be
// unchanged, when resolve() runs.
struct PendingFields {
    Component* component;
    const TypeInfo* info;
    const json* node;
    std::string objectPath;
};

/// One build: a tree (or a scene's trees) with one id table; fields are read once every object
/// exists so references may point forwards.
class TreeBuilder {
public:
    TreeBuilder(Engine& engine, const BuildOptions& options) : engine_(engine), options_(options) {}

    // Returns the object with its children attached, or null with error() set. The depth is
    // counted before anything else, so level 256 is accepted and 257 refused, also when the levels
    // are spread over nested prefabs. Component fields are queued, not read, because they may name
    // objects that come later in the document.
    std::unique_ptr<SceneObject> build(const json& node, const std::string& parentPath) {
        BuildDepth depth;
        if (gBuildDepth > kMaxObjectDepth)
            return failNull(parentPath.empty() ? "(root)" : parentPath,
                            "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
        if (!node.is_object()) {
            fail(parentPath.empty() ? "(root)" : parentPath, "an object must be a JSON object");
            return nullptr;
        }
        if (node.contains("prefab")) return buildInstance(node, parentPath);

        std::string name = "Object";
        if (node.contains("name")) {
            if (!node["name"].is_string()) return failNull(parentPath + "?", "key 'name': expected a string");
            name = node["name"].get<std::string>();
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        for (auto it = node.begin(); it != node.end(); ++it)
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
                return failNull(path, "unknown key '" + it.key() + "'");

        auto obj = engine_.createPrototype(name);
        if (!applyCommon(*obj, node, path)) return nullptr;

        if (node.contains("components")) {
            const json& comps = node["components"];
            if (!comps.is_array()) return failNull(path, "key 'components': expected a list");
            for (const auto& c : comps) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return failNull(path, "a component needs a \"type\" name");
                const std::string type = c["type"].get<std::string>();
                const TypeInfo* info = ComponentRegistry::of(engine_).find(type);
                if (!info || !info->createComponent)
                    return failNull(path, "unknown component type '" + type + "'");
                Component* comp = obj->addComponent(info->createComponent());
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean())
                        return failNull(path, type + ": key 'enabled': expected true or false");
                    comp->setEnabled(c["enabled"].get<bool>());
                }
                pending_.push_back({comp, info, &c, path});
            }
        }
        if (!buildChildren(*obj, node, path)) return nullptr;
        return obj;
    }

    /// Reads every component's fields; call after all trees of the build exist.
    bool resolve() {
        // Each component gets a fresh context, so no error text or setting carries over from the
        // one before. The first failure ends the pass.
        for (const auto& p : pending_) {
            LoadContext ctx;
            ctx.engine = &engine_;
            ctx.file = options_.file;
            ctx.objectPath = p.objectPath;
            ctx.externals = options_.externals;
            // Looks in this builder's table alone: ids inside a prefab instance sit in the table
            // of the builder that made it, so the surrounding file cannot refer to them, and two
            // instances of one prefab do not clash.
            ctx.resolveId = [this](const std::string& id) -> SceneObject* {
                auto it = ids_.find(id);
                return it == ids_.end() ? nullptr : it->second;
            };
            if (!ComponentRegistry::readFields(*p.info, p.component, *p.node, kComponentReserved, ctx)) {
                fail(p.objectPath, p.info->name + ": " + ctx.error);
                return false;
            }
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // The prefab's tree is built completely, fields included, by a nested builder before the
    // instance's own keys are applied on top. An id given on the instance is entered in this
    // builder's table and stands for the prefab's root.
    std::unique_ptr<SceneObject> buildInstance(const json& node, const std::string& parentPath) {
        std::string where = parentPath.empty() ? "(root)" : parentPath;
        if (!node["prefab"].is_string()) return failNull(where, "key 'prefab': expected a resource path");
        for (auto it = node.begin(); it != node.end(); ++it)
            if (std::find(kInstanceKeys.begin(), kInstanceKeys.end(), it.key()) == kInstanceKeys.end())
                return failNull(where, "unknown key '" + it.key() + "' on a prefab instance");
        std::string loadError;
        auto prefab = Resources::of(engine_).tryLoad<Prefab>(node["prefab"].get<std::string>(), loadError);
        if (!prefab) return failNull(where, loadError);
        std::unique_ptr<SceneObject> obj;
        // The inner message already names the prefab's file and object; failNull puts the outer
        // file and object in front, so a nested failure reads from the outside in.
        std::string err = buildObjectTree(engine_, prefab->objectJson(), {prefab->file(), nullptr}, obj);
        if (!err.empty()) return failNull(where, err);
        if (node.contains("name")) {
            if (!node["name"].is_string()) return failNull(where, "key 'name': expected a string");
            obj->setName(node["name"].get<std::string>());
        }
        std::string path = parentPath.empty() ? obj->name() : parentPath + "/" + obj->name();
        if (!applyCommon(*obj, node, path)) return nullptr;
        if (!buildChildren(*obj, node, path)) return nullptr;
        return obj;
    }

    bool buildChildren(SceneObject& obj, const json& node, const std::string& path) {
        if (!node.contains("children")) return true;
        const json& kids = node["children"];
        if (!kids.is_array()) return fail(path, "key 'children': expected a list");
        for (const auto& k : kids) {
            auto child = build(k, path);
            if (!child) return false;
            obj.addPrototypeChild(std::move(child));
        }
        return true;
    }

    // Shared by plain objects and prefab instances. The values start as the object's present ones
    // and keys replace them, so an instance that gives just "position" keeps the prefab's tag,
    // layer and scale.
    bool applyCommon(SceneObject& obj, const json& node, const std::string& path) {
        LoadContext ctx;
        ctx.engine = &engine_;
        auto readKey = [&](const char* key, auto& value) {
            if (!node.contains(key)) return true;
            using V = std::decay_t<decltype(value)>;
            if (!FieldCodec<V>::read(node[key], value, ctx))
                return fail(path, std::string("key '") + key + "': " + ctx.error);
            return true;
        };
        std::string tag = obj.tag();
        int layer = obj.layer();
        bool active = obj.activeSelf();
        Vec3 pos = obj.localPosition(), rot = obj.localEulerAngles(), scale = obj.localScale();
        std::string id;
        // All the keys are read, and the layer checked, before the first setter runs, so a bad
        // value there leaves the object as it was.
        if (!readKey("tag", tag) || !readKey("layer", layer) || !readKey("active", active) ||
            !readKey("position", pos) || !readKey("rotation", rot) || !readKey("scale", scale) ||
            !readKey("id", id))
            return false;
        if (layer < 0 || layer > 31) return fail(path, "key 'layer': layers go from 0 to 31");
        obj.setTag(tag);
        obj.setLayer(layer);
        obj.setActive(active);
        obj.setLocalPosition(pos);
        obj.setLocalEulerAngles(rot);
        obj.setLocalScale(scale);
        if (node.contains("id")) {
            if (id.empty()) return fail(path, "key 'id': an id must not be empty");
            // The table holds plain pointers to objects owned by unique_ptrs; moving those later
            // does not move the objects, so the entries stay right.
            if (!ids_.emplace(id, &obj).second)
                return fail(path, "key 'id': the id '" + id + "' is used twice");
        }
        return true;
    }

    bool fail(const std::string& objectPath, const std::string& message) {
        if (error_.empty()) error_ = options_.file + ": object '" + objectPath + "': " + message;
        return false;
    }
    std::unique_ptr<SceneObject> failNull(const std::string& objectPath, const std::string& message) {
        fail(objectPath, message);
        return nullptr;
    }

    Engine& engine_;
    const BuildOptions& options_;
    std::map<std::string, SceneObject*> ids_;
    std::vector<PendingFields> pending_;
    std::string error_;
};

}  // namespace

// `out` is set after both passes succeed; on failure it keeps its old value and the partly built
// tree is freed on return.
std::string buildObjectTree(Engine& engine, const nlohmann::json& node, const BuildOptions& options,
                            std::unique_ptr<SceneObject>& out) {
    TreeBuilder builder(engine, options);
    auto root = builder.build(node, "");
    if (!root || !builder.resolve()) return builder.error();
    out = std::move(root);
    return {};
}

std::string buildScene(Engine& engine, const nlohmann::json& sceneJson, const std::string& file,
                       Scene& scene) {
    if (!sceneJson.is_object() || sceneJson.value("kind", "") != "scene")
        return file + ": not a scene file (expected {\"kind\": \"scene\", \"objects\": [...]})";
    if (!sceneJson.contains("objects") || !sceneJson["objects"].is_array())
        return file + ": key 'objects': expected a list";
    for (auto it = sceneJson.begin(); it != sceneJson.end(); ++it)
        if (it.key() != "kind" && it.key() != "objects") return file + ": unknown key '" + it.key() + "'";
    BuildOptions options{file, nullptr};
    // One builder serves all roots, so a component may refer to an object under another root, and
    // an id must be unique in the whole scene file.
    TreeBuilder builder(engine, options);
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (const auto& node : sceneJson["objects"]) {
        auto root = builder.build(node, "");
        if (!root) return builder.error();
        roots.push_back(std::move(root));
    }
    if (!builder.resolve()) return builder.error();
    // The roots wait in a local list until resolve() succeeds, so a failed build adds nothing to
    // the scene.
    for (auto& r : roots) scene.addPrototypeRoot(std::move(r));
    return {};
}

namespace {

// The checks run in order: size, then nesting, then the real parse. The limits work out at 64 <<
// 20 = 67108864 bytes and 4 * 256 = 1024 JSON levels. `out` is assigned when the parse succeeds; a
// parse_error is turned into returned text here.
std::string readJsonFile(const std::filesystem::path& file, json& out) {
    std::string text, error;
    noteContentRead(file);
    switch (readWholeFile(file, text, error, kMaxContentBytes)) {
        case FileRead::Ok: break;
        case FileRead::Missing: return file.string() + ": cannot be read: it is missing";
        case FileRead::Failed: return file.string() + ": cannot be read: " + error;
    }
    if (text.size() > kMaxContentBytes)
        return file.string() + ": larger than " + std::to_string(kMaxContentBytes) + " bytes";
    // The parser itself keeps its own stack, but copying or writing a parsed value recurses. The
    // depth is checked in a pass of its own: the callback parser would make many objects quadratic.
    JsonScan scan = scanJson(text, {kMaxJsonDepth, false});
    if (!scan.malformed.empty()) return file.string() + ": malformed JSON: " + scan.malformed;
    if (scan.fault == JsonScan::Fault::TooDeep)
        return file.string() + ": values nest more than " + std::to_string(kMaxJsonDepth) +
               " deep (objects nest at most " + std::to_string(kMaxObjectDepth) + " deep)";
    try {
        out = json::parse(text);
    } catch (const json::parse_error& e) {
        return file.string() + ": malformed JSON: " + e.what();
    }
    return {};
}

// Works on the text of the paths without touching the disk. Under the root "content",
// "content/Scenes/A.json" becomes "Scenes/A.json"; a file elsewhere gives a path starting with
// "..", so the next root is tried, and the path as given is the last resort.
std::string relativeName(Engine& engine, const std::filesystem::path& file) {
    for (const auto& root : Resources::of(engine).roots()) {
        auto rel = file.lexically_relative(root);
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return file.string();
}

thread_local std::vector<std::string> gPrefabStack;  // prefabs being loaded, to catch cycles

}  // namespace

// registerContentLoaders installs this as the engine's scene builder. A scene named "Title" is
// looked for as "Scenes/Title" with the extension .json.
std::string loadSceneContent(Engine& engine, Scene& scene) {
    std::string path = "Scenes/" + scene.name();
    auto file = Resources::of(engine).locate(path, {".json"});
    if (file.empty()) return "no scene file " + path + ".json under the content folders";
    json doc;
    if (std::string err = readJsonFile(file, doc); !err.empty()) return err;
    return buildScene(engine, doc, relativeName(engine, file), scene);
}

std::string loadBuildList(Engine& engine) {
    auto file = Resources::of(engine).locate("build", {".json"});
    if (file.empty()) return "no build list build.json under the content folders";
    json doc;
    if (std::string err = readJsonFile(file, doc); !err.empty()) return err;
    const std::string name = relativeName(engine, file);
    if (!doc.is_object() || doc.value("kind", "") != "build" || !doc.contains("scenes") ||
        !doc["scenes"].is_array())
        return name + ": expected {\"kind\": \"build\", \"scenes\": [...]}";
    // Collected here and handed to the engine at the end, in file order, so a fault in any entry
    // leaves the engine's list alone.
    std::vector<std::string> scenes;
    for (const auto& s : doc["scenes"]) {
        if (!s.is_string() || s.get<std::string>().empty())
            return name + ": key 'scenes': every scene is a non-empty name";
        if (std::find(scenes.begin(), scenes.end(), s.get<std::string>()) != scenes.end())
            return name + ": key 'scenes': '" + s.get<std::string>() + "' is listed twice";
        if (!Resources::isValidPath("Scenes/" + s.get<std::string>()))
            return name + ": key 'scenes': bad scene name";
        scenes.push_back(s.get<std::string>());
    }
    if (scenes.empty()) return name + ": key 'scenes': the build needs at least one scene";
    engine.setBuildScenes(std::move(scenes));
    return {};
}

// Works in two passes like the build: first each object in the tree gets an id, then the JSON is
// written, so a field can refer to an object that is written later. The result uses the keys
// build() accepts and can be fed to buildObjectTree.
nlohmann::json writeObjectTree(const SceneObject& root, SaveContext& ctx) {
    std::map<const SceneObject*, std::string> ids;
    std::function<void(const SceneObject&)> number = [&](const SceneObject& o) {
        // Since C++17 the right side of an assignment is evaluated first, so size() is taken
        // before ids[&o] inserts: the root gets "#0", its first child "#1", and that child's
        // children come before its siblings.
        ids[&o] = "#" + std::to_string(ids.size());
        for (std::size_t i = 0; i < o.childCount(); i++) number(*o.child(i));
    };
    number(root);
    auto previous = ctx.idOf;
    // Captures the local table by reference, so the previous function must be put back before
    // returning; otherwise ctx would keep a callback into a dead table. Objects outside the tree
    // give an empty id.
    ctx.idOf = [&](const SceneObject* o) {
        auto it = ids.find(o);
        return it == ids.end() ? std::string() : it->second;
    };
    std::function<json(const SceneObject&)> write = [&](const SceneObject& o) {
        json node = {{"id", ids[&o]},
                     {"name", o.name()},
                     {"tag", o.tag()},
                     {"layer", o.layer()},
                     {"active", o.activeSelf()},
                     {"position", FieldCodec<Vec3>::write(o.localPosition(), ctx)},
                     {"rotation", FieldCodec<Vec3>::write(o.localEulerAngles(), ctx)},
                     {"scale", FieldCodec<Vec3>::write(o.localScale(), ctx)}};
        json comps = json::array();
        for (const auto& c : o.components()) {
            if (c->isDestroyPending()) continue;
            const Component& component = *c;
            const TypeInfo* info = ComponentRegistry::of(o.engine()).find(typeid(component));
            if (!info) continue;  // made in code only; a copy gets what its type's code adds
            json cj = ComponentRegistry::writeFields(*info, c.get(), ctx);
            cj["type"] = info->name;
            // Left out when true, because build() touches the flag just when the key is present.
            if (!c->enabled()) cj["enabled"] = false;
            comps.push_back(std::move(cj));
        }
        node["components"] = std::move(comps);
        json kids = json::array();
        for (std::size_t i = 0; i < o.childCount(); i++)
            if (!o.child(i)->isDestroyPending()) kids.push_back(write(*o.child(i)));
        node["children"] = std::move(kids);
        return node;
    };
    json out = write(root);
    ctx.idOf = previous;
    return out;
}

// Builds a new tree from the prefab's JSON on each call. Null means failure, already logged; on
// success the tree's ownership goes to engine.adopt.
SceneObject* instantiate(Engine& engine, const std::shared_ptr<Prefab>& prefab, SceneObject* parent) {
    if (!prefab) {
        Log::error("instantiate: the template is empty");
        return nullptr;
    }
    std::unique_ptr<SceneObject> tree;
    std::string err = buildObjectTree(engine, prefab->objectJson(), {prefab->file(), nullptr}, tree);
    if (!err.empty()) {
        Log::error(err);
        return nullptr;
    }
    return engine.adopt(std::move(tree), parent);
}

// Copies by writing the original to JSON and building from it, so it carries over what the field
// codecs write. `save` must live through the build, because the options point at its externals
// table. Messages show "copy of" and the original's path where a file name would stand.
SceneObject* cloneObject(const SceneObject& original, SceneObject* parent) {
    Engine& engine = original.engine();
    SaveContext save;
    json tree = writeObjectTree(original, save);
    std::unique_ptr<SceneObject> copy;
    std::string err = buildObjectTree(engine, tree, {"copy of " + original.path(), &save.externals}, copy);
    if (!err.empty()) {
        Log::error(err);
        return nullptr;
    }
    return engine.adopt(std::move(copy), parent);
}

SceneObject* instantiate(Engine& engine, const Template& source, SceneObject* parent) {
    // When both are set, the prefab wins.
    if (source.prefab) return instantiate(engine, source.prefab, parent);
    if (SceneObject* o = source.object.get()) return cloneObject(*o, parent);
    Log::error("instantiate: the template is empty");
    return nullptr;
}

// All three loaders take .json files, so each checks the "kind" key to refuse the others' files;
// Atlas::fromJson does it for atlases. The lambdas hold the engine by reference, so it must
// outlive the loaders.
void registerContentLoaders(Engine& engine) {
    Resources& res = Resources::of(engine);
    res.registerLoader<Prefab>(
        {".json"},
        [&engine](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            std::string name = relativeName(engine, file);
            json doc;
            if (error = readJsonFile(file, doc); !error.empty()) return nullptr;
            if (!doc.is_object() || doc.value("kind", "") != "prefab" || !doc.contains("object")) {
                error = name + ": not a prefab file (expected {\"kind\": \"prefab\", \"object\": {...}})";
                return nullptr;
            }
            // Building the prototype below loads nested prefabs through this same loader. If A
            // contains B and B contains A, the stack is [A, B] when A comes up again, and the
            // error ends what would be endless recursion.
            for (const auto& p : gPrefabStack)
                if (p == name) {
                    error = name + ": the prefab contains itself";
                    return nullptr;
                }
            gPrefabStack.push_back(name);
            std::unique_ptr<SceneObject> prototype;
            error = buildObjectTree(engine, doc["object"], {name, nullptr}, prototype);
            // Popped before the error is looked at; otherwise a failed prefab would stay on the
            // stack and its next load would be reported as a cycle.
            gPrefabStack.pop_back();
            if (!error.empty()) return nullptr;
            return std::make_shared<Prefab>(doc["object"], std::move(prototype));
        });
    res.registerLoader<Atlas>(
        {".json"},
        [&engine](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            json doc;
            if (error = readJsonFile(file, doc); !error.empty()) return nullptr;
            return Atlas::fromJson(doc, file, relativeName(engine, file), error);
        });
    res.registerLoader<SettingsAsset>(
        {".json"},
        [&engine](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            std::string name = relativeName(engine, file);
            json doc;
            if (error = readJsonFile(file, doc); !error.empty()) return nullptr;
            if (!doc.is_object() || doc.value("kind", "") != "settings" || !doc.contains("type") ||
                !doc["type"].is_string()) {
                error = name +
                        ": not a settings file (expected {\"kind\": \"settings\", \"type\": \"Name\", ...})";
                return nullptr;
            }
            const TypeInfo* info = ComponentRegistry::of(engine).find(doc["type"].get<std::string>());
            if (!info || !info->createSettings) {
                error = name + ": unknown settings type '" + doc["type"].get<std::string>() + "'";
                return nullptr;
            }
            auto settings = info->createSettings();
            LoadContext ctx;
            ctx.engine = &engine;
            ctx.file = name;
            if (!ComponentRegistry::readFields(*info, settings.get(), doc, {"kind", "type"}, ctx)) {
                error = name + ": " + ctx.error;
                return nullptr;
            }
            return settings;
        });
    engine.setSceneBuilder(loadSceneContent);
}

}  // namespace eng
