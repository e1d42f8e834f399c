/*
 * Lays every chunk template out on a grid in world units, builds the grid as objects of one
 * headless engine and saves a single frame of it as a picture. A first pass loads each prefab only
 * for its floor count, because the row heights, the picture size and the camera all depend on it.
 * A second pass copies the chunks to the stored places and adds character, ground plate and
 * captions. Y starts at 0 and runs down into negative values throughout.
 */
#include "tools/levels/contact_sheet.h"

#include <algorithm>
#include <memory>
#include <random>

#include "engine/assets/content.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/engine_setup.h"
#include "engine/platform/screen_size.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/app/game_types.h"
#include "game/tower/pattern.h"
#include "tools/levels/tower_sim.h"

namespace st::levels {
namespace {

// Layout lengths are in world units, and kPixelsPerUnit turns them into pixels at the end, so a
// slot of 420 comes out about 151 pixels wide. The ground plate is 360 wide and has to stay
// narrower than a slot to keep clear of its neighbours.
constexpr float kSlotWidth = 420;
constexpr float kLabelSpace = 90;
constexpr float kTopSpace = 110;  // the character above the chunk
constexpr float kHeading = 130;
constexpr float kPixelsPerUnit = 0.36f;
const eng::Color kInk = eng::Color::fromBytes(74, 50, 40, 255);

struct Section {
    std::string title;
    std::vector<int> indices;
    int columns;
};

std::string caption(int index) {
    if (index == 0) return "0  start";
    if (index == kTutorial) return "55  tutorial";
    if (isMission(index))
        return "Stage " + std::to_string(index - kFirstMission + 1) + "  (" + std::to_string(index) + ")";
    return std::to_string(index);
}

eng::SceneObject* sprite(eng::Engine& e, const std::string& name, std::shared_ptr<eng::Atlas> atlas,
                         const std::string& frame, eng::Vec2 at, eng::Vec2 size, int depth) {
    eng::SceneObject* o = e.createObject(name);
    o->setPosition({at.x, at.y, 0});
    auto* s = o->addComponent<eng::Sprite>();
    // The pointer came in by value, so moving it empties only this copy and the caller can pass
    // the same atlas again for the next chunk.
    s->atlas = std::move(atlas);
    s->spriteName = frame;
    s->width = size.x;
    s->height = size.y;
    s->depth = depth;
    return o;
}

void label(eng::Engine& e, const std::string& text, eng::Vec2 at, float size) {
    eng::SceneObject* o = e.createObject("Label " + text);
    o->setPosition({at.x, at.y, 0});
    auto* l = o->addComponent<eng::Label>();
    l->text = text;
    l->fontSize = size;
    l->color = kInk;
    l->depth = 20;
}

}  // namespace

bool renderContactSheet(const std::vector<std::filesystem::path>& roots, const std::string& file,
                        std::string& error) {
    std::vector<Section> sections = {{"Start, endless and tutorial chunks", {}, 9},
                                     {"Mission stages 1 to 21", {}, 7}};
    for (int i = 0; i <= kLastEndless; i++) sections[0].indices.push_back(i);
    sections[0].indices.push_back(kTutorial);
    for (int i = kFirstMission; i <= kLastMission; i++) sections[1].indices.push_back(i);

    eng::Engine engine;
    eng::registerEngineContent(engine);
    registerGameTypes(eng::ComponentRegistry::of(engine));
    eng::Resources::of(engine).setRoots(roots);
    auto& res = eng::Resources::of(engine);
    auto players = res.load<eng::Atlas>("Atlas/Atlas_004");
    if (!players) {
        error = "Atlas/Atlas_004 cannot be loaded (bake the art first)";
        return false;
    }

    // Lay the templates out row by row; each row is as tall as its tallest chunk.
    struct Placed {
        int index;
        eng::Vec2 top;  // the chunk's top edge, centre
    };
    std::vector<Placed> placed;
    float y = 0, width = 0;
    std::vector<std::pair<std::string, float>> headings;
    struct Row {
        std::size_t first, count;
    };
    std::vector<Row> rows;
    for (const auto& section : sections) {
        headings.emplace_back(section.title, y);
        y -= kHeading;
        for (std::size_t row = 0; row * section.columns < section.indices.size(); row++) {
            float tallest = 0;
            std::vector<int> here;
            for (std::size_t c = 0; c < static_cast<std::size_t>(section.columns); c++) {
                std::size_t k = row * section.columns + c;
                if (k >= section.indices.size()) break;
                int index = section.indices[k];
                here.push_back(index);
                auto prefab = res.load<eng::Prefab>(templatePath(index));
                const Pattern* p = prefab ? prefab->prototype().getComponent<Pattern>() : nullptr;
                if (!p) {
                    error = templatePath(index) + ": cannot be loaded";
                    return false;
                }
                tallest = std::max(tallest, kFloorHeight * static_cast<float>(p->floors));
            }
            // All chunks of a row hang from the same top edge, whatever their height. In the first
            // row y is -130 after the heading, so the tops lie at -240, and the first slot's
            // centre is at x = 210 before any centring.
            for (std::size_t c = 0; c < here.size(); c++)
                placed.push_back({here[c], {kSlotWidth * (static_cast<float>(c) + 0.5f), y - kTopSpace}});
            rows.push_back({placed.size() - here.size(), here.size()});
            width = std::max(width, kSlotWidth * static_cast<float>(section.columns));
            y -= kTopSpace + tallest + kLabelSpace;
        }
        y -= 40;
    }
    // y only ever decreased from 0, so negating it gives the total height. The width follows the
    // larger column count, 9 * 420 = 3780; a row of 7 missions is 2940 wide and therefore moves
    // right by 420.
    const float height = -y;
    // Rows narrower than the widest are centred.
    for (const Row& r : rows)
        for (std::size_t k = r.first; k < r.first + r.count; k++)
            placed[k].top.x += 0.5f * (width - kSlotWidth * static_cast<float>(r.count));

    eng::setScreenSize(engine,
                       {static_cast<int>(width * kPixelsPerUnit), static_cast<int>(height * kPixelsPerUnit)});
    auto renderer = eng::RenderModule::headless(engine, error);
    if (!renderer) return false;
    engine.addModule(renderer);
    eng::SceneObject* cam = engine.createObject("Camera");
    cam->setPosition({width / 2, -height / 2, -10});
    auto* camera = cam->addComponent<eng::Camera>();
    camera->size = height / 2;
    camera->background = eng::Color::fromBytes(97, 186, 255, 255);

    for (const auto& [title, at] : headings) label(engine, title, {width / 2, at - kHeading / 2}, 64);
    // The fixed seed repeats the same variants from run to run as long as the chunks and their
    // tiles keep their order. One number is drawn per varied block, so adding a block shifts the
    // picks of those after it.
    std::mt19937 rng(55);
    std::uniform_int_distribution<int> variant(1, 4);
    for (const auto& p : placed) {
        auto prefab = res.load<eng::Prefab>(templatePath(p.index));
        eng::SceneObject* chunk = eng::instantiate(engine, prefab, nullptr);
        if (!chunk) {
            error = templatePath(p.index) + ": cannot be copied";
            return false;
        }
        chunk->setPosition({p.top.x, p.top.y, 0});
        auto* pattern = chunk->getComponent<Pattern>();
        // The tower picks a variant per block when it starts; so does the sheet.
        for (auto& t : pattern->tiles) {
            if (!t) continue;
            auto* s = t->object().getComponent<eng::Sprite>();
            // The last character of the sprite name is taken as the variant digit and replaced by
            // 1 to 4, so a name ending in 1 may end in 3 afterwards. Coins keep their picture, and
            // names of two characters or fewer are left alone.
            if (s && t->tileId != "coin" && s->spriteName.size() > 2)
                s->spriteName =
                    s->spriteName.substr(0, s->spriteName.size() - 1) + std::to_string(variant(rng));
        }
        // A chunk's origin is its top edge, so its bottom lies the height of its floors below. The
        // character is 64 units high and is centred 32 above the top to stand on it.
        float bottom = p.top.y - kFloorHeight * static_cast<float>(pattern->floors);
        sprite(engine, "Hexa", players, "main_player_1", {p.top.x, p.top.y + 32}, {64, 64}, 5);
        if (isMission(p.index))
            sprite(engine, "Floor", players, "main_ground", {p.top.x, bottom - 10}, {360, 40}, 1);
        // Mission captions sit lower to clear the ground plate; both offsets stay within the 90
        // units that kLabelSpace keeps free under the row's tallest chunk.
        label(engine, caption(p.index), {p.top.x, bottom - (isMission(p.index) ? 70 : 45)}, 44);
    }
    engine.frame(1.0f / 60.0f);
    return engine.screenshot(file, error);
}

}  // namespace st::levels
