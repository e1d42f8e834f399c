/*
 * Reads block shapes from JSON into BlockShape records and finds them by code. load checks the
 * document, then passes each entry to readShape, which turns a circle, polygon or path into one
 * form the painters can use. Arcs become short straight steps here, so later code sees plain
 * points. Coordinates stay centred with y up until pixelOutline converts them.
 */
#include "tools/baker/shape_table.h"

#include <cmath>

namespace bake {

namespace {

// Leaves `p` untouched when it returns false, so a path item can be tried as a point first and as
// an arc next.
bool readPoint(const nlohmann::json& v, Pt& p) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    p = {v[0].get<double>(), v[1].get<double>()};
    return true;
}

// Fills `out` as it goes, so a failed read can leave it half filled. load therefore reads table
// shapes into a local and stores them after success.
bool readShape(const nlohmann::json& s, BlockShape& out, std::string& error) {
    out.code = s.value("code", "");
    out.number = s.value("number", 0);
    const auto& size = s.value("size", nlohmann::json());
    if (out.code.empty() || !size.is_array() || size.size() != 2) {
        error = "a shape needs a \"code\" and a \"size\"";
        return false;
    }
    out.width = size[0].get<double>();
    out.height = size[1].get<double>();
    for (const auto& c : s.value("cells", nlohmann::json::array())) out.cells.emplace_back(c[0], c[1]);
    // A missing outline becomes a null value, for which contains() is false, so it ends in the
    // last error branch.
    const auto& o = s.value("outline", nlohmann::json());
    auto fail = [&](const std::string& msg) {
        error = "shape '" + out.code + "': " + msg;
        return false;
    };
    if (o.contains("circle")) {
        out.isCircle = true;
        if (!readPoint(o["circle"].value("center", nlohmann::json()), out.centre))
            return fail("bad circle centre");
        out.radius = o["circle"].value("radius", 0.0);
    } else if (o.contains("polygon")) {
        for (const auto& v : o["polygon"]) {
            Pt p;
            if (!readPoint(v, p)) return fail("bad outline point");
            out.outline.push_back(p);
        }
    } else if (o.contains("path")) {
        for (const auto& v : o["path"]) {
            Pt p;
            if (readPoint(v, p)) {
                out.outline.push_back(p);
            } else if (v.is_object() && v.contains("arc")) {
                const auto& a = v["arc"];
                Pt c;
                if (!readPoint(a.value("center", nlohmann::json()), c)) return fail("bad arc centre");
                double r = a.value("radius", 0.0), from = a.value("from", 0.0), to = a.value("to", 0.0);
                // One step per 2 degrees, but at least two: a 90 degree arc gives 45 steps and 46
                // points. When `to` is below `from`, the points run the other way round.
                int steps = std::max(2, static_cast<int>(std::abs(to - from) / 2));
                for (int i = 0; i <= steps; ++i) {
                    double t = (from + (to - from) * i / steps) * M_PI / 180;
                    out.outline.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
                }
            } else {
                return fail("a path item is a point or {\"arc\": ...}");
            }
        }
    } else {
        return fail("the outline is a polygon, a circle or a path");
    }
    // A circle is exempt because it keeps its centre and radius and leaves `outline` empty.
    if (!out.isCircle && out.outline.size() < 3) return fail("the outline needs three points or more");
    return true;
}

}  // namespace

std::vector<Pt> BlockShape::pixelOutline() const {
    std::vector<Pt> px;
    // For a 64 by 70 shape, (-32, 35) becomes (0, 0) and the centre becomes (32, 35).
    for (const Pt& p : outline) px.push_back(toPixel(p));
    return px;
}

// Stops at the first bad entry; shapes read before it stay in the table.
bool ShapeTable::load(const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object() || !doc.contains("shapes") || !doc["shapes"].is_array()) {
        error = "expected {\"shapes\": [...]}";
        return false;
    }
    if (doc.contains("cell")) {
        cellW_ = doc["cell"][0].get<double>();
        cellH_ = doc["cell"][1].get<double>();
    }
    for (const auto& s : doc["shapes"]) {
        BlockShape shape;
        if (!readShape(s, shape, error)) return false;
        // A repeated code replaces the earlier shape.
        shapes_[shape.code] = shape;
    }
    if (!doc.contains("coin") || !readShape(doc["coin"], coin_, error)) {
        // readShape's own message is kept. This one is for an absent "coin" key and needs `error`
        // to be empty on entry.
        if (error.empty()) error = "the coin block's shape is missing";
        return false;
    }
    return true;
}

// The pointer belongs to the table. Map entries do not move, so it stays valid while other shapes
// are added.
const BlockShape* ShapeTable::byCode(const std::string& code) const {
    auto it = shapes_.find(code);
    return it == shapes_.end() ? nullptr : &it->second;
}

}  // namespace bake
