#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace st::levels {

/// One block of a template as its colliders place it in the chunk's plane (units, y up; the
/// chunk's top edge at y = 0).
struct BlockOutline {
    std::string name;
    std::string tileId;
    std::vector<std::vector<eng::Vec2>> polygons;  // convex parts
    struct Circle {
        eng::Vec2 centre;
        float radius = 0;
    };
    std::vector<Circle> circles;

    eng::Vec2 min() const;
    eng::Vec2 max() const;
};

/// What one template holds, read from the real prefab.
struct TemplateInfo {
    std::string path;
    int floors = 0;
    std::vector<BlockOutline> blocks;  // in `tiles` order
    int coins() const;
};

/// The checker's findings: one message per fault, each naming the template (and the block).
using Findings = std::vector<std::string>;

/// The shape codes of content/Blocks/shapes.json ("coin" included), read from the first root that
/// has it; empty with `error` set when it cannot be read.
std::vector<std::string> shapeCodes(const std::vector<std::filesystem::path>& roots, std::string& error);

/// Indices 0..55 all present under Prefab/Pattern.
Findings checkCatalog(const std::vector<std::filesystem::path>& roots);

/// Reads a template through the engine; `findings` gets a load failure or a malformed chunk.
bool readTemplate(const std::vector<std::filesystem::path>& roots, const std::string& path, TemplateInfo& out,
                  Findings& findings);

/// The static checks: every block inside the column and the chunk's floors, on 70-unit rows, with
/// a tileId that has a shape and a collider; no two colliders overlap; `tiles` lists every block
/// once; the chunk is 70 x floors tall from its top edge at y = 0.
Findings checkStatic(const TemplateInfo& info, const std::vector<std::string>& shapes);

/// Untouched, on the ground plate with the character on top, for 5 s of simulated time: no block
/// moves more than 2 units.
Findings checkStands(const std::vector<std::filesystem::path>& roots, const std::string& path);

/// Stacked as in a play: the start chunk seven high; an endless chunk below the start chunk and
/// above the next endless chunk; the tutorial chunk above two start chunks; a mission alone on the
/// plate (which checkStands covers). Same 5 s and 2 units.
Findings checkStacked(const std::vector<std::filesystem::path>& roots, int index);

/// Whether two outlines overlap by more than `tolerance` units (touching is fine).
bool outlinesOverlap(const BlockOutline& a, const BlockOutline& b, float tolerance = 0.5f);

}  // namespace st::levels
