#pragma once

#include <string>

#include "engine/physics/collider.h"

namespace eng {

/// One or more convex parts, each a list of points in units (either winding). A concave outline
/// is authored as several convex parts. A part that is not convex, has fewer than 3 or more
/// than 8 points, or no area is reported with the object's name and left out.
class PolygonCollider2D : public Collider {
public:
    using Path = std::vector<Vec2>;

    static void reflect(FieldBinder<PolygonCollider2D>& f) {
        reflectCollider(f);
        f.property<std::vector<Path>>("paths", &PolygonCollider2D::paths, &PolygonCollider2D::setPaths);
    }

    const std::vector<Path>& paths() const { return paths_; }
    void setPaths(std::vector<Path> paths);
    /// How many parts passed the checks and take part in collisions.
    int validPartCount() const;

    /// Why `path` cannot be a part, or "" when it can.
    static std::string checkPart(const Path& path);

protected:
    void makeShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;
    void validate() override;

private:
    std::vector<Path> paths_;
};

}  // namespace eng
