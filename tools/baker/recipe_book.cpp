/*
 * Turns the arguments of a picture into colours and words and hands out the table of drawing
 * functions. Canvas asks Library, which searches the JSON data and answers false on a miss. Canvas
 * then notes a message in `error` and still returns a value, so the drawing carries on. These
 * lookups write `error` while it is empty, so the earliest failed lookup is the one reported.
 */
#include "tools/baker/recipe_book.h"

namespace bake {

bool Library::color(const std::string& key, Color& out) const {
    auto ui = palettes.find("ui");
    if (ui == palettes.end() || !ui->is_object()) return false;
    auto it = ui->find(key);
    return it != ui->end() && it->is_string() && Color::parse(it->get<std::string>(), out);
}

bool Library::phrase(const std::string& key, const std::string& lang, std::string& out) const {
    auto it = texts.find(key);
    if (it == texts.end() || !it->is_object() || !it->contains(lang) || !(*it)[lang].is_string())
        return false;
    out = (*it)[lang].get<std::string>();
    return true;
}

Color Canvas::named(const std::string& name) {
    Color c{1, 0, 1, 1};
    if (!lib.color(name, c) && error.empty()) error = "unknown colour '" + name + "'";
    return c;
}

Color Canvas::colorArg(const char* key, const std::string& def) {
    std::string v = str(key, def);
    // A prefix test: "#FFC933" is parsed as hex here, while a plain word goes to named().
    if (v.rfind('#', 0) != 0) return named(v);
    Color c{1, 0, 1, 1};
    if (!Color::parse(v, c) && error.empty())
        error = "key '" + std::string(key) + "': bad colour '" + v + "'";
    return c;
}

std::string Canvas::words() {
    if (args().contains("text")) return str("text");
    std::string out;
    if (!lib.phrase(str("phrase"), str("lang", "en"), out) && error.empty())
        error = "unknown phrase '" + str("phrase") + "' in language form '" + str("lang", "en") + "'";
    return out;
}

const std::map<std::string, Recipe>& recipeBook() {
    // Built on the first call; later calls share the same map.
    static const std::map<std::string, Recipe> book = [] {
        std::map<std::string, Recipe> b;
        addBlockRecipes(b);
        addCharacterRecipes(b);
        addSceneryRecipes(b);
        addInterfaceRecipes(b);
        addMachineRecipes(b);
        return b;
    }();
    return book;
}

}  // namespace bake
