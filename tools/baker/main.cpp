// st_baker: draws every picture of content/Art/pictures.json from its recipe and packs them into
// the game's atlases (and standalone PNGs) under the output content folder.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/files.h"
#include "tools/baker/app_icon.h"
#include "tools/baker/atlas_writer.h"
#include "tools/baker/mockup.h"
#include "tools/baker/page_plan.h"
#include "tools/baker/recipe_book.h"

namespace fs = std::filesystem;
using bake::PictureEntry;
using bake::Rendered;

namespace {

// An empty path means the option was not given, and the rest of the program tests for exactly
// that; `jobs` at 0 means one worker per hardware thread.
struct Options {
    fs::path content, out, font, contactSheets, mockups, icons;
    double mockupScale = 1;
    unsigned jobs = 0;
    std::string only;  // bake just the pictures whose names contain this (a quick look while drawing)
};

const char* kUsage =
    "usage: st_baker --content DIR --out DIR --font FILE [--contact-sheet DIR] [--mockup DIR [--mockup-scale "
    "S]]\n"
    "                [--jobs N] [--only TEXT]\n"
    "       st_baker --content DIR --font FILE --icons DIR\n";

// Walks the arguments once, letting each option that takes a value consume the next argument.
// Numbers go through atoi and atof, so text that is not a number becomes 0; for --jobs that means
// the automatic count. Paths are not checked for existence here.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // `i` is captured by reference, so taking a value also moves the loop past it: for "--jobs
        // 4" the loop next sees whatever follows the 4. An option that ends the command line gets
        // an empty value.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--content")
            o.content = value();
        else if (a == "--out")
            o.out = value();
        else if (a == "--font")
            o.font = value();
        else if (a == "--contact-sheet")
            o.contactSheets = value();
        else if (a == "--mockup")
            o.mockups = value();
        else if (a == "--mockup-scale")
            o.mockupScale = std::atof(value().c_str());
        else if (a == "--jobs")
            o.jobs = static_cast<unsigned>(std::atoi(value().c_str()));
        else if (a == "--only")
            o.only = value();
        else if (a == "--icons")
            o.icons = value();
        else {
            std::fprintf(stderr, "st_baker: unknown argument '%s'\n%s", a.c_str(), kUsage);
            return false;
        }
    }
    // The two empty() results are equal when both --out and --icons are given or when neither is,
    // so a run must name exactly one of them: it either bakes the pictures or writes the icon.
    if (o.content.empty() || (o.out.empty() == o.icons.empty()) || o.font.empty()) {
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}

// Turns the picture table into entries, in table order, and stops at the first bad one with an
// error that names the picture. The later stages lean on what is checked here: a known recipe, a
// positive size, and no name listed twice for one place.
bool readTable(const nlohmann::json& doc, std::vector<PictureEntry>& entries, std::string& error) {
    if (!doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
        error = "expected {\"pictures\": [...]}";
        return false;
    }
    // Pairs of place and picture name met so far, across the whole table.
    std::set<std::pair<std::string, std::string>> seen;
    const auto& book = bake::recipeBook();
    for (const auto& p : doc["pictures"]) {
        PictureEntry s;
        s.name = p.value("name", "");
        // Always returns false, so a check can set the message and leave readTable in one
        // statement. It reads `s.name` when called, after the name has been filled in.
        auto fail = [&](const std::string& msg) {
            error = "picture '" + s.name + "': " + msg;
            return false;
        };
        if (s.name.empty()) return fail("a picture needs a \"name\"");
        for (const auto& where : p.value("in", nlohmann::json::array()))
            s.in.push_back(where.get<std::string>());
        if (s.in.empty()) return fail("key 'in': expected the atlases or the folder it goes to");
        // A missing size comes back as null, which fails the array test below and gets the same
        // message as a malformed one.
        const auto& size = p.value("size", nlohmann::json());
        if (!size.is_array() || size.size() != 2) return fail("key 'size': expected [w, h]");
        s.width = size[0].get<int>();
        s.height = size[1].get<int>();
        // The upper limit is 4 pixels short of a full atlas side in both directions, and it
        // applies to pictures that go to a plain folder as well.
        if (s.width < 1 || s.height < 1 || s.width > bake::kMaxAtlasSide - 4 ||
            s.height > bake::kMaxAtlasSide - 4)
            return fail("the size is out of range");
        // Without a pivot in the table, the entry keeps the defaults of PictureEntry.
        if (p.contains("pivot")) {
            s.pivotX = p["pivot"][0].get<double>();
            s.pivotY = p["pivot"][1].get<double>();
        }
        s.recipe = p.value("recipe", "");
        // Checking the recipe now is what lets the drawing threads look it up with at(), which
        // would throw on an unknown name.
        if (!book.count(s.recipe)) return fail("unknown recipe '" + s.recipe + "'");
        if (p.contains("args")) s.args = p["args"];
        // One name may go to several places, but only once to each: "in": ["Atlas/A", "Atlas/A"]
        // is refused, and so is a second entry of the same name for Atlas/A. The atlas writers
        // rely on this when they look pictures up by name.
        for (const auto& where : s.in)
            if (!seen.insert({where, s.name}).second) return fail("listed twice for " + where);
        entries.push_back(std::move(s));
    }
    return true;
}

// Searching backwards from position 0 can only match at the very start, so this is a prefix test:
// "Atlas/Menu" is an atlas, "Menu/Atlas/" is a folder for standalone files.
bool isAtlas(const std::string& where) { return where.rfind("Atlas/", 0) == 0; }

// Lists what this bake wrote and removes standalone files and atlas pages that an earlier bake wrote
// but this one did not (a renamed picture or a page no longer planned must not linger).
bool writeManifest(const fs::path& out, const std::map<std::string, std::vector<bake::PageOutput>>& atlases,
                   const std::vector<std::pair<fs::path, const Rendered*>>& standalone, std::string& error) {
    // This file is both input and output: the previous list has to be read and compared before the
    // new one is written over it.
    const fs::path file = out / "Art" / "baked.json";
    std::set<std::string> now, pages;
    // Stored relative to the output folder and with forward slashes, so that the strings compare
    // equal to those of an earlier manifest whatever the platform's separator.
    for (const auto& [f, pic] : standalone) now.insert(fs::relative(f, out).generic_string());
    // A page's image lies beside its atlas: "Atlas/Menu" with an image "Menu.png" is recorded as
    // "Atlas/Menu.png".
    for (const auto& [where, written] : atlases)
        for (const auto& page : written)
            pages.insert((fs::path(where).parent_path() / page.image).generic_string());
    nlohmann::json before;
    std::string ignored;
    // With no earlier manifest, or one that does not parse, nothing is removed and the bake goes
    // on; the parse message is dropped on purpose.
    if (fs::exists(file) && bake::readJsonFile(file, before, ignored))
        for (const char* key : {"standalone", "pages"})
            for (const auto& old : before.value(key, nlohmann::json::array()))
                if (old.is_string() && !now.count(old.get<std::string>()) &&
                    !pages.count(old.get<std::string>()) &&
                    old.get<std::string>().find("..") == std::string::npos) {
                    std::error_code ec;
                    fs::path gone = out / old.get<std::string>();
                    // The error code overload keeps a file that is already gone from throwing.
                    fs::remove(gone, ec);
                    // replace_extension changes `gone` itself, so this second removal targets the
                    // file of the same stem ending in .stpx.
                    fs::remove(gone.replace_extension(".stpx"), ec);
                }
    // The paths come from sets, so they are listed in sorted order and the same content gives the
    // same text.
    nlohmann::json doc = {{"atlases", nlohmann::json::array()}, {"standalone", now}, {"pages", pages}};
    for (const auto& [where, written] : atlases) doc["atlases"].push_back(where);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream(file) << doc.dump(2) << "\n";
    if (!fs::exists(file)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// The files each scene needs, for a loader that fetches a scene's pictures before the rest (the
// browser's): the tables of every atlas and the pages that list the scene.
bool writePageMap(const fs::path& out, const std::map<std::string, std::vector<bake::PageOutput>>& atlases,
                  std::string& error) {
    // Starting from an explicit object and arrays makes empty results appear as {} and [] instead
    // of null.
    nlohmann::json scenes = nlohmann::json::object(), tables = nlohmann::json::array(),
                   unlisted = nlohmann::json::array();
    for (const auto& [where, written] : atlases) {
        tables.push_back(where + ".json");
        for (const auto& page : written) {
            const std::string file = (fs::path(where).parent_path() / page.image).generic_string();
            // A page that belongs to no scene would otherwise be missing from the map altogether,
            // so it is listed apart.
            if (page.scenes.empty()) unlisted.push_back(file);
            // A page shared by several scenes is repeated under each. The first push_back for a
            // scene turns the new null value into an array.
            for (const auto& scene : page.scenes) scenes[scene].push_back(file);
        }
    }
    nlohmann::json doc = {
        {"kind", "page-map"}, {"tables", tables}, {"scenes", scenes}, {"unlisted", unlisted}};
    std::string text = doc.dump(2) + "\n";
    if (!eng::writeFileAtomically(out / "Art" / "pages.json", text, error)) {
        error = "cannot write " + (out / "Art" / "pages.json").string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

// Loads the inputs, draws the pictures in parallel, writes atlases and standalone files in
// parallel, then records the result. The exit code is 2 for a bad command line, 1 when any step
// failed and 0 otherwise.
int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) return 2;
    auto started = std::chrono::steady_clock::now();
    std::string error;

    bake::TextPainter text;
    bake::Library lib;
    // The library holds only a pointer, so `text` must outlive it; both live until main returns.
    lib.text = &text;
    nlohmann::json table, shapes;
    const fs::path art = opt.content / "Art";
    // The chain stops at the first file that fails, so `error` describes that one.
    if (!text.open(opt.font.string(), error) || !bake::readJsonFile(art / "pictures.json", table, error) ||
        !bake::readJsonFile(art / "palettes.json", lib.palettes, error) ||
        !bake::readJsonFile(art / "texts.json", lib.texts, error) ||
        !bake::readJsonFile(art / "characters.json", lib.characters, error) ||
        !bake::readJsonFile(opt.content / "Blocks" / "shapes.json", shapes, error)) {
        std::fprintf(stderr, "st_baker: %s\n", error.c_str());
        return 1;
    }
    if (!lib.shapes.load(shapes, error)) {
        std::fprintf(stderr, "st_baker: content/Blocks/shapes.json: %s\n", error.c_str());
        return 1;
    }
    // The texts may be wrapped in a "phrases" object or stand at the top level; after this line
    // both forms look the same to the recipes. JSON assignment takes its argument by value, so the
    // inner part is copied before the outer one is replaced.
    if (lib.texts.contains("phrases")) lib.texts = lib.texts["phrases"];
    // Icon mode ends the run here, before the picture table is validated, though all the JSON
    // files above must still have loaded.
    if (!opt.icons.empty()) {
        if (!bake::writeAppIcons(opt.icons, lib, error)) {
            std::fprintf(stderr, "st_baker: the application icon: %s\n", error.c_str());
            return 1;
        }
        std::printf("st_baker: the application icon in %s\n", opt.icons.c_str());
        return 0;
    }
    std::vector<PictureEntry> entries;
    if (!readTable(table, entries, error)) {
        std::fprintf(stderr, "st_baker: content/Art/pictures.json: %s\n", error.c_str());
        return 1;
    }
    bake::SceneSets sceneSets;
    if (!bake::sceneSetsOf(opt.content, table, entries, sceneSets, error)) {
        std::fprintf(stderr, "st_baker: content/Art/pictures.json: %s\n", error.c_str());
        return 1;
    }
    // Filtering comes after the scene sets are worked out, because a "scenes" hint that matches no
    // picture is an error; with the filtered list, hints for the pictures left out would fail.
    if (!opt.only.empty())
        std::erase_if(entries,
                      [&](const PictureEntry& s) { return s.name.find(opt.only) == std::string::npos; });

    // Draw every picture on its own surface, spread over worker threads.
    std::vector<Rendered> rendered(entries.size());
    std::vector<std::string> errors(entries.size());
    std::atomic<size_t> nextIndex{0};
    // hardware_concurrency may return 0 when the count is unknown, and with no workers nothing
    // would be drawn.
    unsigned jobs = opt.jobs ? opt.jobs : std::max(1u, std::thread::hardware_concurrency());
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker. With 3 pictures and 2
        // workers, 0, 1 and 2 are given out once, and the next two fetches return 3 and 4, which
        // end both loops.
        for (size_t i; (i = nextIndex++) < entries.size();) {
            const PictureEntry& s = entries[i];
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
            cairo_t* cr = cairo_create(surface);
            bake::Canvas canvas{cr, s, lib, {}};
            bool drawn = bake::recipeBook().at(s.recipe)(canvas);
            // A recipe can fail by returning false or by leaving an error text; either one marks
            // the picture as failed.
            if (!drawn || !canvas.error.empty())
                errors[i] = "picture '" + s.name + "': recipe '" + s.recipe + "': " + canvas.error;
            // The surface has its own reference and outlives the context; main destroys it once
            // all the output is written. The flush finishes pending drawing before the pixels are
            // read.
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            rendered[i] = {&s, surface};
        }
    };
    std::vector<std::thread> pool;
    for (unsigned j = 0; j < jobs; ++j) pool.emplace_back(work);
    // Once every worker has joined, `errors` and `rendered` can be read without synchronisation.
    for (auto& t : pool) t.join();
    int failures = 0;
    for (const auto& e : errors)
        if (!e.empty()) {
            std::fprintf(stderr, "st_baker: %s\n", e.c_str());
            ++failures;
        }

    if (failures) {
        // A broken recipe leaves the last good bake in place.
        for (auto& r : rendered) cairo_surface_destroy(r.surface);
        return 1;
    }

    // These hold pointers, so a picture that goes to two atlases and a folder is drawn once and
    // written three times.
    std::map<std::string, std::vector<const Rendered*>> byAtlas;
    std::vector<std::pair<fs::path, const Rendered*>> standalone;
    for (const auto& r : rendered)
        for (const auto& where : r.entry->in) {
            if (isAtlas(where))
                byAtlas[where].push_back(&r);
            else
                standalone.push_back({opt.out / where / (r.entry->name + ".png"), &r});
        }

    // Atlases and sheets are written in parallel too; PNG compression is the slow part.
    std::vector<std::thread> writers;
    std::mutex reportMutex;
    std::vector<std::string> written;
    std::map<std::string, std::vector<bake::PageOutput>> pagesOf;
    // Creates every key now, so that operator[] in the threads only finds entries; inserting from
    // several threads would corrupt the map.
    for (const auto& [where, pics] : byAtlas) pagesOf[where];
    // Called from all writers, so the lock guards both the failure count and the list of finished
    // lines.
    auto report = [&](const std::string& line, bool failed) {
        std::lock_guard lock(reportMutex);
        if (failed) {
            std::fprintf(stderr, "st_baker: %s\n", line.c_str());
            ++failures;
        } else {
            written.push_back(line);
        }
    };
    for (const auto& [where, pics] : byAtlas) {
        // `where` and `pics` are copied into the closure, so the thread does not depend on the
        // loop's bindings, which end with each iteration. Everything else is shared by reference
        // and must live until the join.
        writers.emplace_back([&, where = where, pics = pics] {
            std::vector<std::string> names;
            std::map<std::string, const Rendered*> byName;
            for (const Rendered* r : pics) {
                names.push_back(r->entry->name);
                byName[r->entry->name] = r;
            }
            std::vector<bake::PageInput> pages;
            // The plan deals in names only; `byName` turns them back into the drawn pictures.
            for (const auto& plan : bake::planPages(names, sceneSets)) {
                pages.push_back({plan.scenes, {}});
                for (const auto& name : plan.pictures) pages.back().pictures.push_back(byName[name]);
            }
            std::vector<bake::PlacedPicture> placed;
            std::string err;
            // Each writer fills only its own atlas's entry, made before the threads started.
            if (!bake::writeAtlas(where, pages, opt.out, placed, pagesOf[where], err))
                return report(err, true);
            // An atlas of two pages is reported as, for example, "1024x1024 + 512x256".
            std::string sizes;
            for (const auto& page : pagesOf[where])
                sizes += (sizes.empty() ? "" : " + ") + std::to_string(page.width) + "x" +
                         std::to_string(page.height);
            report(where + " " + sizes + ", " + std::to_string(pics.size()) + " pictures", false);
            if (!opt.contactSheets.empty() &&
                !bake::writeContactSheet(opt.contactSheets / (fs::path(where).filename().string() + ".png"),
                                         where, pics, text, err))
                report(err, true);
        });
    }
    // One more thread takes all the standalone files in turn. It carries on after a file that
    // fails, so every failure is reported.
    writers.emplace_back([&] {
        for (const auto& [file, pic] : standalone) {
            std::string err;
            if (!bake::writePng(pic->surface, file, err)) report(err, true);
        }
        if (!opt.contactSheets.empty() && !standalone.empty()) {
            std::vector<const Rendered*> pics;
            for (const auto& [file, pic] : standalone) pics.push_back(pic);
            std::string err;
            if (!bake::writeContactSheet(opt.contactSheets / "Standalone.png", "Standalone pictures", pics,
                                         text, err))
                report(err, true);
        }
    });
    // The join must come before the surfaces are destroyed and before `pagesOf` and `failures` are
    // read without the lock.
    for (auto& t : writers) t.join();
    if (!opt.mockups.empty()) {
        // Keyed by name alone, so where the table has two entries of one name for different
        // places, the later one is used.
        std::map<std::string, const Rendered*> byName;
        for (const auto& r : rendered) byName[r.entry->name] = &r;
        if (!bake::writeMockups(opt.mockups, opt.mockupScale, byName, text, error)) {
            std::fprintf(stderr, "st_baker: %s\n", error.c_str());
            ++failures;
        }
    }
    // Last use of the pixels was the mockups. `standalone` still points into `rendered`, but the
    // manifest needs only its paths.
    for (auto& r : rendered) cairo_surface_destroy(r.surface);
    // A bake limited by --only must not touch the manifest: the pictures it left out would look
    // dropped, and their files would be removed.
    if (opt.only.empty() &&
        (!writeManifest(opt.out, pagesOf, standalone, error) || !writePageMap(opt.out, pagesOf, error))) {
        std::fprintf(stderr, "st_baker: %s\n", error.c_str());
        ++failures;
    }

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The writers finish in any order; sorting makes the printed report the same from run to run.
    std::sort(written.begin(), written.end());
    for (const auto& line : written) std::printf("st_baker: %s\n", line.c_str());
    std::printf("st_baker: %zu pictures, %zu atlases, %zu standalone files in %.1f s\n", entries.size(),
                byAtlas.size(), standalone.size(), seconds);
    return failures ? 1 : 0;
}
