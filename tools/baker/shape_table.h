#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/baker/paint.h"

namespace bake {

/// One block shape of content/Blocks/shapes.json, in units relative to its centre, y up.
struct BlockShape {
    std::string code;
    int number = 0;
    double width = 0, height = 0;
    std::vector<std::pair<int, int>> cells;  // (column, row from the top) of a grid shape
    bool isCircle = false;
    Pt centre;
    double radius = 0;
    std::vector<Pt> outline;  // polygon outline, arcs already sampled

    /// The outline in picture pixels (origin top left, y down), polygon shapes only.
    std::vector<Pt> pixelOutline() const;
    Pt toPixel(Pt p) const { return {p.x + width / 2, height / 2 - p.y}; }
};

class ShapeTable {
public:
    bool load(const nlohmann::json& doc, std::string& error);
    const BlockShape* byCode(const std::string& code) const;
    const BlockShape& coin() const { return coin_; }
    double cellWidth() const { return cellW_; }
    double cellHeight() const { return cellH_; }

private:
    std::map<std::string, BlockShape> shapes_;
    BlockShape coin_;
    double cellW_ = 64, cellH_ = 70;
};

}  // namespace bake
