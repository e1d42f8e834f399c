/*
 * Checks chunk templates from their collider outlines and by letting them stand in the physics
 * simulation. readTemplate() builds a chunk and copies its blocks into a TemplateInfo as polygons
 * and circles, and checkStatic() then works on that copy alone, so it must run second.
 * checkStands() and checkStacked() need no such copy: they describe a tower to runStanding(),
 * which builds it, leaves it untouched and reports what moved. Findings are plain text lines that
 * begin with the template or file concerned, and an empty list means nothing was found.
 */
#include "tools/levels/template_checks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "tools/levels/tower_sim.h"

namespace st::levels {
namespace {

// Outline points pass through a rotation and a scale in float, so edges are compared with this
// slack instead of exactly.
constexpr float kEdgeTolerance = 0.01f;
// Compared with the straight distance between a block's first and last position, so a block that
// sways and comes back is not reported.
constexpr float kMaxDrift = 2.0f;
constexpr int kStandFrames = 300;  // 5 s at the fixed step

// The precision counts significant digits, not decimals: 123.456 prints as 123 and 0.01234 as
// 0.0123.
std::string fmt(float v) {
    std::ostringstream s;
    s.precision(3);
    s << v;
    return s.str();
}

std::string blockLabel(const BlockOutline& b) { return "block '" + b.name + "' (" + b.tileId + ")"; }

// Scales, then turns, then moves the point; another order would give another place. Local (10, 0)
// with scale 2, a turn of 90 degrees and a position of (5, 5) becomes (20, 0), then (0, 20), then
// (5, 25).
eng::Vec2 place(const eng::SceneObject& o, eng::Vec2 local) {
    eng::Vec3 s = o.lossyScale();
    float a = o.eulerAngles().z * 3.14159265358979f / 180.0f;
    eng::Vec2 p{local.x * s.x, local.y * s.y};
    eng::Vec3 at = o.position();
    return {at.x + p.x * std::cos(a) - p.y * std::sin(a), at.y + p.x * std::sin(a) + p.y * std::cos(a)};
}

// Collects the solid colliders in world coordinates. Triggers hold nothing up and are skipped, so
// a block with triggers only gets an empty outline, which checkStatic() reports as having no
// collider.
BlockOutline outlineOf(const TileSprite& tile) {
    const eng::SceneObject& o = tile.object();
    BlockOutline b;
    b.name = o.name();
    b.tileId = tile.tileId;
    for (auto* poly : o.getComponents<eng::PolygonCollider2D>()) {
        if (poly->isTrigger()) continue;
        // Each path stays a polygon of its own, because the overlap test below holds only for
        // convex parts; joining them could make a hollow shape.
        for (const auto& path : poly->paths()) {
            std::vector<eng::Vec2> part;
            for (eng::Vec2 p : path) part.push_back(place(o, p + poly->offset()));
            b.polygons.push_back(std::move(part));
        }
    }
    for (auto* circle : o.getComponents<eng::CircleCollider2D>()) {
        if (circle->isTrigger()) continue;
        // A circle stays a circle, so under uneven scale the larger factor is used for its radius.
        eng::Vec3 s = o.lossyScale();
        b.circles.push_back(
            {place(o, circle->offset()), circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y))});
    }
    return b;
}

// Overlap of two convex polygons along their edge normals (SAT): the smallest projection overlap,
// or a negative number when they are apart.
float penetration(const std::vector<eng::Vec2>& a, const std::vector<eng::Vec2>& b) {
    // Starts at infinity so that the first axis always replaces it. Squares from 0 to 70 and from
    // 60 to 130 overlap by 70 - 60 = 10 on x and by 70 on y, so the result is 10; moving the
    // second to 80 gives 70 - 80 = -10.
    float least = std::numeric_limits<float>::infinity();
    auto axes = [&](const std::vector<eng::Vec2>& poly) {
        for (std::size_t i = 0; i < poly.size(); i++) {
            eng::Vec2 e = poly[(i + 1) % poly.size()] - poly[i];
            float len = e.length();
            // An edge without length has no normal, and dividing by its length would spoil the
            // result.
            if (len <= 0) continue;
            eng::Vec2 n{-e.y / len, e.x / len};
            float amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
            for (eng::Vec2 p : a) {
                float d = p.x * n.x + p.y * n.y;
                amin = std::min(amin, d);
                amax = std::max(amax, d);
            }
            for (eng::Vec2 p : b) {
                float d = p.x * n.x + p.y * n.y;
                bmin = std::min(bmin, d);
                bmax = std::max(bmax, d);
            }
            least = std::min(least, std::min(amax, bmax) - std::max(amin, bmin));
        }
    };
    // The edges of both polygons are needed, since the axis that separates them may belong to
    // either one.
    axes(a);
    axes(b);
    return least;
}

// How deep a circle reaches into a convex polygon (negative when apart).
float penetration(const BlockOutline::Circle& c, const std::vector<eng::Vec2>& poly) {
    // Finds the distance from the centre to the outline first and then the side it lies on,
    // because the distance alone is the same just inside and just outside.
    bool inside = true;
    float nearest = INFINITY;
    for (std::size_t i = 0; i < poly.size(); i++) {
        eng::Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        eng::Vec2 e = q - p, w = c.centre - p;
        // Where the centre projects onto the edge, from 0 at p to 1 at q. Clamping makes the
        // corner the nearest point when the projection falls beyond an end.
        float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        nearest = std::min(nearest, (c.centre - (p + e * t)).length());
    }
    // Parts may wind either way: inside means on the same side of every edge.
    int sign = 0;
    for (std::size_t i = 0; i < poly.size() && inside; i++) {
        eng::Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        float cross = (q.x - p.x) * (c.centre.y - p.y) - (q.y - p.y) * (c.centre.x - p.x);
        // A zero means that the centre lies on the edge's line; it says nothing about the side and
        // is ignored.
        int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign) inside = false;
        if (s != 0) sign = s;
    }
    // With radius 10, a centre 5 outside the outline gives a depth of 5, one 12 outside gives -2,
    // and one 5 inside gives 15.
    return inside ? c.radius + nearest : c.radius - nearest;
}

// Earlier roots take precedence over later ones, and an empty path means that none has the file.
std::filesystem::path findFile(const std::vector<std::filesystem::path>& roots, const std::string& rel) {
    for (const auto& r : roots)
        if (std::filesystem::exists(r / rel)) return r / rel;
    return {};
}

// One tower to leave standing. `paths` runs from the top chunk down, and `inWindow` needs an entry
// for each path because runStanding() reads both with the same index.
struct Standing {
    std::string judged;  // the template whose findings these are
    std::string where;   // how it was placed, for the message
    std::vector<std::string> paths;
    std::vector<bool> inWindow;
    // The play's physics window freezes what lies far below the character.
    bool window = false;
};

// Builds the tower, lets it run for kStandFrames without a tap and compares positions. A chunk
// that cannot be built ends the check with that single finding, as the rest would describe another
// tower.
Findings runStanding(const std::vector<std::filesystem::path>& roots, const Standing& s) {
    Findings out;
    TowerSim sim(roots);
    for (std::size_t i = 0; i < s.paths.size(); i++) {
        std::string error;
        if (!sim.addChunk(s.paths[i], error, s.inWindow[i])) {
            out.push_back(s.judged + ": " + error);
            return out;
        }
    }
    sim.addGround();
    sim.addHexa(0);
    sim.play().window = s.window;
    struct Start {
        // A Ref instead of a plain pointer, so that a block which is gone after the run can be
        // recognised below and skipped.
        eng::Ref<TileSprite> tile;
        std::string chunk;
        eng::Vec2 at;
    };
    std::vector<Start> starts;
    // Positions are taken before the first frame, so the settling of the fresh tower counts as
    // movement too.
    for (TileSprite* t : sim.blocks())
        starts.push_back({t, t->object().parent()->name(), t->object().position().xy()});
    sim.frames(kStandFrames);
    for (const auto& st : starts) {
        if (!st.tile) continue;
        float moved = (st.tile->object().position().xy() - st.at).length();
        if (moved > kMaxDrift) {
            // The chunk is named only in a stack, where the block's own name would not tell which
            // chunk it belongs to.
            std::string of = s.paths.size() > 1 ? " of " + st.chunk : "";
            out.push_back(s.judged + ": " + s.where + ": block '" + st.tile->object().name() + "' (" +
                          st.tile->tileId + ")" + of + " moved " + fmt(moved) +
                          " units in 5 s untouched: the tower does not stand");
        }
    }
    if (auto* c = sim.character(); c && std::fabs(c->position().x) > kColumnHalfWidth)
        out.push_back(s.judged + ": " + s.where + ": the character rolled off the top untouched");
    return out;
}

}  // namespace

// Without polygons and circles this returns infinity, and max() minus infinity. checkStatic()
// skips such blocks before it asks for their bounds.
eng::Vec2 BlockOutline::min() const {
    eng::Vec2 m{INFINITY, INFINITY};
    for (const auto& poly : polygons)
        for (eng::Vec2 p : poly) m = {std::min(m.x, p.x), std::min(m.y, p.y)};
    for (const auto& c : circles)
        m = {std::min(m.x, c.centre.x - c.radius), std::min(m.y, c.centre.y - c.radius)};
    return m;
}

eng::Vec2 BlockOutline::max() const {
    eng::Vec2 m{-INFINITY, -INFINITY};
    for (const auto& poly : polygons)
        for (eng::Vec2 p : poly) m = {std::max(m.x, p.x), std::max(m.y, p.y)};
    for (const auto& c : circles)
        m = {std::max(m.x, c.centre.x + c.radius), std::max(m.y, c.centre.y + c.radius)};
    return m;
}

int TemplateInfo::coins() const {
    return static_cast<int>(std::count_if(blocks.begin(), blocks.end(),
                                          [](const BlockOutline& b) { return b.tileId == "coin"; }));
}

// Compares each part of one block with each part of the other, and one pair deeper than the
// tolerance is enough. Blocks that merely touch have a depth of 0. Two circles of radius 20 whose
// centres are 35 apart overlap by 40 - 35 = 5.
bool outlinesOverlap(const BlockOutline& a, const BlockOutline& b, float tolerance) {
    for (const auto& pa : a.polygons) {
        for (const auto& pb : b.polygons)
            if (penetration(pa, pb) > tolerance) return true;
        for (const auto& cb : b.circles)
            if (penetration(cb, pa) > tolerance) return true;
    }
    for (const auto& ca : a.circles) {
        for (const auto& pb : b.polygons)
            if (penetration(ca, pb) > tolerance) return true;
        for (const auto& cb : b.circles)
            if (ca.radius + cb.radius - (ca.centre - cb.centre).length() > tolerance) return true;
    }
    return false;
}

// `error` is written only on failure, so the caller must pass it in empty to be able to test it
// afterwards.
std::vector<std::string> shapeCodes(const std::vector<std::filesystem::path>& roots, std::string& error) {
    std::filesystem::path file = findFile(roots, "Blocks/shapes.json");
    if (file.empty()) {
        error = "Blocks/shapes.json: not found under the content folders";
        return {};
    }
    std::ifstream in(file);
    // With exceptions turned off, broken JSON gives a discarded value instead of a throw, and that
    // has to be tested before the document is used.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("shapes") || !doc["shapes"].is_array()) {
        error = file.string() + ": not a block shape table";
        return {};
    }
    std::vector<std::string> codes;
    for (const auto& s : doc["shapes"])
        if (s.contains("code") && s["code"].is_string()) codes.push_back(s["code"].get<std::string>());
    // The coin has its own entry outside the shapes list, so its code is added by hand; otherwise
    // checkStatic() would report each coin block as unknown.
    if (doc.contains("coin")) codes.push_back("coin");
    return codes;
}

// Looks only for the files' existence; whether one can be built is left to readTemplate().
Findings checkCatalog(const std::vector<std::filesystem::path>& roots) {
    Findings out;
    for (int i = 0; i < kTemplateCount; i++)
        if (findFile(roots, templatePath(i) + ".json").empty())
            out.push_back(templatePath(i) + ": missing (the tower needs chunk templates 0 to 55)");
    return out;
}

// Returns false only when the chunk cannot be built. Faults in its tile list are added to the
// findings while the result stays true, so true does not mean that the template is faultless.
bool readTemplate(const std::vector<std::filesystem::path>& roots, const std::string& path, TemplateInfo& out,
                  Findings& findings) {
    TowerSim sim(roots);
    std::string error;
    Pattern* chunk = sim.addChunk(path, error);
    if (!chunk) {
        // Some errors already begin with the path; the test keeps it from being printed twice.
        findings.push_back(error.rfind(path, 0) == 0 ? error : path + ": " + error);
        return false;
    }
    out.path = path;
    out.floors = chunk->floors;
    out.blocks.clear();
    // Serves twice: a failed insert shows a block listed twice, and the finished set shows which
    // children the list has left out.
    std::set<const TileSprite*> listed;
    for (std::size_t i = 0; i < chunk->tiles.size(); i++) {
        const TileSprite* t = chunk->tiles[i].get();
        if (!t) {
            findings.push_back(path + ": tiles[" + std::to_string(i) + "] names no block");
            continue;
        }
        if (!listed.insert(t).second) {
            findings.push_back(path + ": block '" + t->object().name() + "' is listed twice in tiles");
            continue;
        }
        // Reported but still measured, unlike empty and repeated entries, so the later checks see
        // this block too.
        if (t->object().parent() != &chunk->object())
            findings.push_back(path + ": block '" + t->object().name() + "' is not a child of the chunk");
        out.blocks.push_back(outlineOf(*t));
    }
    for (eng::SceneObject* child : chunk->object().children())
        if (auto* t = child->getComponent<TileSprite>(); t && !listed.count(t))
            findings.push_back(path + ": block '" + child->name() + "' is missing from tiles");
    return true;
}

// Works only from the measured outlines and goes on after each finding, so one call lists
// everything it can see.
Findings checkStatic(const TemplateInfo& info, const std::vector<std::string>& shapes) {
    Findings out;
    const std::string& path = info.path;
    if (info.floors < 1)
        out.push_back(path + ": floors is " + std::to_string(info.floors) + ", a chunk needs at least 1");
    if (info.blocks.empty()) out.push_back(path + ": the chunk has no blocks");
    // The chunk's top is y = 0 and floors go downwards: three floors of 70 units put the bottom at
    // -210.
    const float bottom = -kFloorHeight * static_cast<float>(info.floors);
    float lowest = INFINITY, highest = -INFINITY;
    std::set<std::string> names;
    for (const auto& b : info.blocks) {
        std::string head = path + ": " + blockLabel(b);
        if (!names.insert(b.name).second) out.push_back(head + ": another block has the same name");
        if (std::find(shapes.begin(), shapes.end(), b.tileId) == shapes.end())
            out.push_back(head + ": tileId '" + b.tileId + "' has no shape in Blocks/shapes.json");
        // Skipping the rest keeps the infinite bounds of an empty outline out of `lowest` and
        // `highest`.
        if (b.polygons.empty() && b.circles.empty()) {
            out.push_back(head + ": the block has no collider");
            continue;
        }
        eng::Vec2 lo = b.min(), hi = b.max();
        lowest = std::min(lowest, lo.y);
        highest = std::max(highest, hi.y);
        if (lo.x < -kColumnHalfWidth - kEdgeTolerance || hi.x > kColumnHalfWidth + kEdgeTolerance)
            out.push_back(head + ": x from " + fmt(lo.x) + " to " + fmt(hi.x) +
                          " is outside the column (-160 to 160)");
        if (hi.y > kEdgeTolerance || lo.y < bottom - kEdgeTolerance)
            out.push_back(head + ": y from " + fmt(lo.y) + " to " + fmt(hi.y) + " is outside the chunk's " +
                          std::to_string(info.floors) + " floors (0 to " + fmt(bottom) + ")");
        // Measures the distance to the nearest row in units. For y = -105 the quotient is -1.5,
        // half a floor from a row, which is 35 units and too far; -140.005 is only 0.005 away and
        // passes.
        auto onRow = [](float y) {
            return std::fabs(y / kFloorHeight - std::round(y / kFloorHeight)) * kFloorHeight < kEdgeTolerance;
        };
        if (!onRow(lo.y) || !onRow(hi.y))
            out.push_back(head + ": its edges at y " + fmt(hi.y) + " and " + fmt(lo.y) +
                          " are not on the 70-unit rows");
    }
    // Catches an empty floor at either end, which no single block's limits show: with three floors
    // and a lowest edge at -140 each block is within bounds, yet the chunk does not reach -210.
    if (!info.blocks.empty() && info.floors >= 1 &&
        (std::fabs(highest) > kEdgeTolerance || std::fabs(lowest - bottom) > kEdgeTolerance))
        out.push_back(path + ": the blocks span y " + fmt(highest) + " to " + fmt(lowest) +
                      ", not the chunk's " + std::to_string(info.floors) + " floors (0 to " + fmt(bottom) +
                      ")");
    // Starting at i + 1 reports each pair once and never compares a block with itself.
    for (std::size_t i = 0; i < info.blocks.size(); i++)
        for (std::size_t j = i + 1; j < info.blocks.size(); j++)
            if (outlinesOverlap(info.blocks[i], info.blocks[j]))
                out.push_back(path + ": " + blockLabel(info.blocks[i]) + " overlaps " +
                              blockLabel(info.blocks[j]));
    return out;
}

Findings checkStands(const std::vector<std::filesystem::path>& roots, const std::string& path) {
    return runStanding(roots, {path, "alone on the ground plate", {path}, {true}, true});
}

// Stacks a template the way its position in the tower asks for. The start chunk is tested seven
// high on itself, the tutorial above two start chunks, and an endless one between the start chunk
// and its successor.
Findings checkStacked(const std::vector<std::filesystem::path>& roots, int index) {
    const std::string self = templatePath(index);
    const std::string start = templatePath(0);
    if (index == 0)
        return runStanding(
            roots, {self, "seven high", std::vector<std::string>(7, self), std::vector<bool>(7, true), true});
    if (index == kTutorial)
        return runStanding(roots,
                           {self, "above two start chunks", {self, start, start}, {false, true, true}, true});
    if (isEndless(index)) {
        // After the last endless template comes the first one again, so that join is tested as
        // well.
        int below = index == kLastEndless ? kFirstEndless : index + 1;
        std::string next = templatePath(below);
        return runStanding(roots, {self,
                                   "below Pattern_0 and above Pattern_" + std::to_string(below),
                                   {start, self, next},
                                   {true, true, true},
                                   true});
    }
    // The remaining templates get no stack here; checkStands() tests them alone on the plate.
    return {};
}

}  // namespace st::levels
