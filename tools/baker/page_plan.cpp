/*
 * Works out which scenes show each picture and splits an atlas into pages accordingly. sceneSetsOf
 * starts every picture with an empty set, then adds scenes from two sources: names found while
 * walking the scene files and their prefabs, and the hints in the picture table. planPages takes
 * the finished sets and gives pictures with equal sets one page, so the sets must be complete
 * before it is called. Reading and hint errors come back as false with a message.
 */
#include "tools/baker/page_plan.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace bake {

namespace fs = std::filesystem;

// `doc` is assigned only after the whole file has parsed, so on failure it keeps its earlier
// value.
bool readJsonFile(const fs::path& file, nlohmann::json& doc, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open";
        return false;
    }
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
    return true;
}

namespace {

// With a trailing '*' only the characters before it are compared: "main_block_*" checks the first
// 11, and a shorter name does not match. A lone "*" matches every name, while an empty pattern
// matches only an empty name.
bool matches(const std::string& pattern, const std::string& name) {
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == name;
}

}  // namespace

bool sceneSetsOf(const fs::path& content, const nlohmann::json& table,
                 const std::vector<PictureEntry>& entries, SceneSets& out, std::string& error) {
    std::set<std::string> names;
    for (const auto& e : entries) {
        names.insert(e.name);
        // Creates an empty set, so that a picture no scene shows still has an entry.
        out[e.name];
    }
    // Marks a name and those of its localised forms that exist: "title" also marks "title_en" if
    // the table has it. Forms absent from the table are skipped, so `out` gains no unknown
    // pictures.
    auto show = [&](const std::string& name, const std::string& scene) {
        for (const char* form : {"", "_en", "_cns", "_cnt"})
            if (names.count(name + form)) out[name + form].insert(scene);
    };
    // What each prefab names, read once however many scenes use it.
    std::map<std::string, std::set<std::string>> prefabNames;
    // Collects picture names from any string value, whatever key it sits under, and follows
    // "prefab" paths into their files. It returns false only when a prefab cannot be read. It is a
    // std::function because a lambda cannot call itself by its own name.
    std::function<bool(const nlohmann::json&, std::set<std::string>&, std::set<std::string>&)> walk =
        [&](const nlohmann::json& v, std::set<std::string>& found, std::set<std::string>& visiting) -> bool {
        if (v.is_string()) {
            // A text picture may exist only in localised forms, so the base name also counts when
            // its "_en" form does; `show` expands it later.
            if (names.count(v.get<std::string>()) || names.count(v.get<std::string>() + "_en"))
                found.insert(v.get<std::string>());
        } else if (v.is_array()) {
            for (const auto& x : v)
                if (!walk(x, found, visiting)) return false;
        } else if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it.key() == "prefab" && it->is_string()) {
                    const std::string path = it->get<std::string>();
                    // `visiting` holds the prefabs now being walked. If A names B and B names A,
                    // the inner A is skipped; without this the walk would never end.
                    if (!prefabNames.count(path) && !visiting.count(path)) {
                        nlohmann::json doc;
                        const fs::path file = content / (path + ".json");
                        if (!readJsonFile(file, doc, error)) return false;
                        visiting.insert(path);
                        std::set<std::string> inPrefab;
                        if (!walk(doc, inPrefab, visiting)) return false;
                        visiting.erase(path);
                        prefabNames[path] = std::move(inPrefab);
                    }
                    if (prefabNames.count(path))
                        found.insert(prefabNames[path].begin(), prefabNames[path].end());
                } else if (!walk(*it, found, visiting)) {
                    return false;
                }
            }
        }
        return true;
    };
    std::error_code ec;
    const fs::path scenes = content / "Scenes";
    // A missing Scenes folder is not an error; the hints alone then decide the sets.
    if (fs::is_directory(scenes, ec))
        for (const auto& entry : fs::directory_iterator(scenes, ec)) {
            if (entry.path().extension() != ".json") continue;
            nlohmann::json doc;
            if (!readJsonFile(entry.path(), doc, error)) return false;
            std::set<std::string> found, visiting;
            if (!walk(doc, found, visiting)) return false;
            // The scene is named after its file without the extension: "Game.json" gives "Game".
            for (const auto& name : found) show(name, entry.path().stem().string());
        }
    for (const auto& hint : table.value("scenes", nlohmann::json::array())) {
        const auto& pictures = hint.value("pictures", nlohmann::json::array());
        const auto& inScenes = hint.value("scenes", nlohmann::json::array());
        if (!hint.is_object() || !pictures.is_array() || !inScenes.is_array() || pictures.empty() ||
            inScenes.empty()) {
            error = "key 'scenes': expected [{\"pictures\": [names], \"scenes\": [scene names]}, ...], got " +
                    hint.dump();
            return false;
        }
        for (const auto& pattern : pictures) {
            if (!pattern.is_string()) {
                error = "key 'scenes': a picture pattern is not a string: " + pattern.dump();
                return false;
            }
            // A pattern that matches nothing fails the bake, so a hint cannot silently outlive a
            // renamed picture. Localised forms are not added here: "title" marks only "title", and
            // "title*" is needed to include "title_en".
            bool any = false;
            for (const auto& name : names)
                if (matches(pattern.get<std::string>(), name)) {
                    any = true;
                    for (const auto& scene : inScenes) out[name].insert(scene.get<std::string>());
                }
            if (!any) {
                error = "key 'scenes': no picture matches '" + pattern.get<std::string>() + "'";
                return false;
            }
        }
    }
    return true;
}

// Pictures keep their incoming order within a page, and a name missing from `sets` is treated as
// shown by no scene.
std::vector<PagePlan> planPages(const std::vector<std::string>& pictures, const SceneSets& sets) {
    std::map<std::set<std::string>, std::vector<std::string>> groups;
    for (const auto& name : pictures) {
        auto it = sets.find(name);
        groups[it == sets.end() ? std::set<std::string>{} : it->second].push_back(name);
    }
    // The map yields the groups ordered by their scene names, and the stable sort keeps that order
    // among equal counts: {Game}, {Game, Title}, {Title} becomes {Game, Title}, {Game}, {Title}.
    // The group without scenes comes last.
    std::vector<PagePlan> plan;
    for (auto& [scenes, names] : groups) plan.push_back({scenes, std::move(names)});
    // The page most scenes share first, then by its scenes' names: the same content plans the same.
    std::stable_sort(plan.begin(), plan.end(),
                     [](const PagePlan& a, const PagePlan& b) { return a.scenes.size() > b.scenes.size(); });
    return plan;
}

}  // namespace bake
