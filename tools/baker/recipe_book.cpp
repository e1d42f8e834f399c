#include "tools/baker/recipe_book.h"

namespace bake {

Color Library::color(const std::string& key) const {
    const auto& ui = palettes.value("ui", nlohmann::json::object());
    return Color::hex(ui.value(key, std::string("#FF00FF")));
}

std::string Library::phrase(const std::string& key, const std::string& lang) const {
    auto it = texts.find(key);
    if (it == texts.end() || !it->is_object()) return "?" + key;
    if (it->contains(lang)) return (*it)[lang].get<std::string>();
    return it->value("en", "?" + key);
}

const std::map<std::string, Recipe>& recipeBook() {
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
