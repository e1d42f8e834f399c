/*
 * Turns authored point lists into convex Box2D polygons. checkPart judges each path in authored
 * units; validate logs the refusals, while makeShapes and validPartCount leave those parts out
 * without a message. makeShapes then applies offset and scale, fixes the winding, drops straight
 * corners and insets the outline before handing it to Box2D.
 */
#include "engine/physics/polygon_collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/units.h"

namespace eng {
namespace {

float cross(b2Vec2 a, b2Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace formula, positive for counter-clockwise points: the square (0,0), (1,0), (1,1), (0,1)
// sums to 2 and gives 1.
float signedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); i++) a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Counter-clockwise, every corner turning left, points apart: what b2PolygonShape::Set keeps
// as it is (it would silently replace anything else with a unit box).
bool simulable(const std::vector<b2Vec2>& p) {
    constexpr float minSpacing = b2_linearSlop;
    if (signedArea(p) <= minSpacing * minSpacing) return false;
    for (std::size_t i = 0; i < p.size(); i++) {
        b2Vec2 e1 = p[(i + 1) % p.size()] - p[i];
        b2Vec2 e2 = p[(i + 2) % p.size()] - p[(i + 1) % p.size()];
        if (e1.Length() < minSpacing || cross(e1, e2) < -b2_epsilon) return false;
    }
    return true;
}

// Moves every edge inwards so the padded shape rests on the authored outline.
std::vector<b2Vec2> inset(const std::vector<b2Vec2>& p, float r) {
    std::size_t n = p.size();
    std::vector<b2Vec2> out(n);
    for (std::size_t i = 0; i < n; i++) {
        b2Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
        b2Vec2 e1 = cur - prev, e2 = next - cur;
        e1.Normalize();
        e2.Normalize();
        b2Vec2 n1(e1.y, -e1.x), n2(e2.y, -e2.x);  // outward for counter-clockwise points
        // Moving the corner by r * (n1 + n2) / (1 + n1·n2) shifts both edges by r: at a right
        // angle d is 1, and normals (1,0) and (0,1) move it by (-r, -r). The lower limit of 0.1
        // keeps a needle-sharp corner from shooting far across the shape.
        float d = 1.0f + b2Dot(n1, n2);
        out[i] = cur - (r / std::max(d, 0.1f)) * (n1 + n2);
    }
    return out;
}

}  // namespace

void PolygonCollider2D::setPaths(std::vector<Path> paths) {
    paths_ = std::move(paths);
    shapeChanged();
}

int PolygonCollider2D::validPartCount() const {
    return static_cast<int>(
        std::count_if(paths_.begin(), paths_.end(), [](const Path& p) { return checkPart(p).empty(); }));
}

// The checks build on each other: the count and finite values come first, then distinct points, so
// that the later edge lengths and angles mean something.
std::string PolygonCollider2D::checkPart(const Path& path) {
    const std::size_t n = path.size();
    if (n < 3) return "has " + std::to_string(n) + " points; a part needs at least 3";
    if (n > static_cast<std::size_t>(b2_maxPolygonVertices))
        return "has " + std::to_string(n) + " points; a part can have at most " +
               std::to_string(b2_maxPolygonVertices) + " (split it into convex parts)";
    for (const Vec2& v : path)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return "has a point that is not a finite number";
    for (std::size_t i = 0; i < n; i++)
        for (std::size_t j = i + 1; j < n; j++)
            if ((path[i] - path[j]).length() < 0.5f)
                return "repeats a point (points " + std::to_string(i) + " and " + std::to_string(j) + ")";
    float area = 0;
    for (std::size_t i = 0; i < n; i++) {
        Vec2 a = path[i], b = path[(i + 1) % n];
        area += a.x * b.y - a.y * b.x;
    }
    // The sum is twice the area, hence the half; less than one square unit is refused.
    if (std::fabs(area) * 0.5f < 1.0f) return "has no area (its points lie on a line)";
    // Multiplying by the sign lets clockwise paths pass the same left-turn test as
    // counter-clockwise ones.
    float sign = area > 0 ? 1.0f : -1.0f;
    float turning = 0;
    for (std::size_t i = 0; i < n; i++) {
        Vec2 e1 = path[(i + 1) % n] - path[i], e2 = path[(i + 2) % n] - path[(i + 1) % n];
        float c = (e1.x * e2.y - e1.y * e2.x) * sign;
        // The tolerance scales with both edge lengths, so it limits the angle and not the size.
        // Slightly bent or straight corners pass here and makeShapes drops the straight ones.
        if (c < -1e-4f * e1.length() * e2.length())
            return "is not convex at point " + std::to_string((i + 1) % n) + " (split it into convex parts)";
        turning += std::atan2(c, e1.x * e2.x + e1.y * e2.y);
    }
    // A star drawn point to point turns left everywhere yet winds round more than once.
    if (turning > 2 * kPi + 1e-3f) return "crosses itself";
    return {};
}

void PolygonCollider2D::validate() {
    for (std::size_t i = 0; i < paths_.size(); i++) {
        std::string why = checkPart(paths_[i]);
        if (!why.empty())
            Log::error("PolygonCollider2D on '" + object().path() + "': part " + std::to_string(i) + " " +
                       why + "; it is left out");
    }
}

void PolygonCollider2D::makeShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
    for (const Path& path : paths_) {
        if (!checkPart(path).empty()) continue;
        std::vector<b2Vec2> pts;
        pts.reserve(path.size());
        for (const Vec2& v : path)
            pts.push_back(toMetres(Vec2{(v.x + offset().x) * scale.x, (v.y + offset().y) * scale.y}));
        // This also reverses parts that were authored clockwise.
        if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());  // a mirroring scale flips the winding
        // Drop corners that lie on a straight edge; Box2D would weld or reject them.
        std::vector<b2Vec2> kept;
        for (std::size_t i = 0; i < pts.size(); i++) {
            b2Vec2 prev = pts[(i + pts.size() - 1) % pts.size()], next = pts[(i + 1) % pts.size()];
            b2Vec2 e1 = pts[i] - prev, e2 = next - pts[i];
            // Keeps only clear left turns: a square with an extra point halfway along one side
            // comes out with four corners.
            if (cross(e1, e2) > 1e-4f * e1.Length() * e2.Length()) kept.push_back(pts[i]);
        }
        if (kept.size() < 3 || !simulable(kept)) continue;  // too small at this scale
        std::vector<b2Vec2> core = inset(kept, kPolygonInset);
        // A small or thin shape can collapse when inset; it then keeps its full outline.
        if (!simulable(core)) core = kept;
        auto shape = std::make_unique<b2PolygonShape>();
        shape->Set(core.data(), static_cast<int32>(core.size()));
        out.push_back(std::move(shape));
    }
}

}  // namespace eng
