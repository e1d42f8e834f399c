/*
 * Computes positions for an object's direct children, on a circle or in a grid, and supplies the
 * name order the circle uses. CircleDeployer sorts its own list of the children and places them
 * around the object's position; GridDeployer takes them in child order and sets local positions.
 * Both work from the settings and the child list, not from where the children stand, so running
 * Deploy again gives the same layout. deployerSettingsError only reports on settings, while
 * GridDeployer::OnValidate corrects some of them.
 */
#include "game/layout/deployer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/scene_object.h"

namespace st {
namespace {

// Plain ASCII ranges: the <cctype> functions depend on the locale and are undefined for negative
// char values.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Case-insensitive, digit runs by value; 0 when the names differ only in case or leading zeros.
int compareLoosely(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Only two digit runs compare as numbers; a digit against a letter goes on to the byte
        // comparison.
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            std::string_view da = a.substr(i, ei - i), db = b.substr(j, ej - j);
            while (da.size() > 1 && da.front() == '0') da.remove_prefix(1);
            while (db.size() > 1 && db.front() == '0') db.remove_prefix(1);
            // Without leading zeros the longer run is the larger number, so "10" follows "9" with
            // no conversion that a long run could overflow.
            if (da.size() != db.size()) return da.size() < db.size() ? -1 : 1;
            if (int c = da.compare(db); c != 0) return c < 0 ? -1 : 1;
            // Each index skips its own whole run, so after "007" and "7" the two positions differ.
            i = ei;
            j = ej;
            continue;
        }
        // Where char is signed, bytes above 127 would otherwise sort before the ASCII letters.
        unsigned char ca = static_cast<unsigned char>(lower(a[i]));
        unsigned char cb = static_cast<unsigned char>(lower(b[j]));
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is used up: the one with characters left comes later, as "Item2" after "Item".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

/// cos and sin of an angle in degrees, exact on the axes so the four quarter points carry no
/// rounding noise into the stored positions.
eng::Vec2 unitAt(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 on the next line.
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360.0;
    if (turn == 0) return {1, 0};
    if (turn == 90) return {0, 1};
    if (turn == 180) return {-1, 0};
    if (turn == 270) return {0, -1};
    double r = turn * std::numbers::pi / 180.0;
    return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
}

// Returns a reference so that the caller can assign to an axis chosen at run time; a value outside
// the enumeration falls to x.
float& axis(eng::Vec3& v, GridDeployer::Dimension d) {
    switch (d) {
        case GridDeployer::Dimension::y: return v.y;
        case GridDeployer::Dimension::z: return v.z;
        default: return v.x;
    }
}

}  // namespace

int compareNamesForDisplay(std::string_view a, std::string_view b) {
    // Bytes decide only a loose tie: "item2" and "Item02" are equal here, then "Item02" comes
    // first because 'I' is below 'i'.
    if (int c = compareLoosely(a, b); c != 0) return c;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void CircleDeployer::Deploy() {
    eng::SceneObject& self = object();
    std::vector<eng::SceneObject*> children = self.children();
    // Stable, so children with identical names keep their child order.
    std::stable_sort(children.begin(), children.end(),
                     [](const eng::SceneObject* a, const eng::SceneObject* b) {
                         return compareNamesForDisplay(a->name(), b->name()) < 0;
                     });
    const eng::Vec3 centre = self.position();
    // Zero without children, but the loop that divides by it then never runs.
    const double n = static_cast<double>(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Subtracting from 90 goes clockwise: three children stand at 90, -30 and -150 degrees.
        eng::Vec2 u = unitAt(90.0 - static_cast<double>(i) * 360.0 / n);
        children[i]->setPosition({centre.x + _radius * u.x, centre.y + _radius * u.y, centre.z});
    }
}

void GridDeployer::OnValidate() {
    // Deploy writes both offsets through axis, so with equal dimensions the row value would
    // overwrite the column value. Two x become x and y; two y become y and x.
    if (_previousDimension == _nextDimension) {
        for (Dimension d : {Dimension::x, Dimension::y, Dimension::z})
            if (d != _previousDimension) {
                _nextDimension = d;
                break;
            }
    }
    // Must come before Deploy, which divides by a limit other than 0.
    if (_limit < 0) _limit = 0;
    Deploy();
}

void GridDeployer::Deploy() {
    std::vector<eng::SceneObject*> children = object().children();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    float previousOffset = 0, nextOffset = 0;
    if (_limit == 0) {
        previousOffset = _previousSpace * static_cast<float>(n - 1);
    } else {
        // Rounds up: 7 children with a limit of 3 make 3 rows.
        const int rows = (n + _limit - 1) / _limit;
        // With fewer children than the limit, the row is centred on those present: 2 children
        // under a limit of 5 span one space.
        previousOffset = _previousSpace * static_cast<float>(std::min(_limit, n) - 1);
        nextOffset = -0.5f * _nextSpace * static_cast<float>(rows - 1);
    }
    if (_nextPivot == PivotType::First) nextOffset = 0;
    // Half the span to the negative side: 3 columns with space 10 start at -10 and end at 10. A
    // short last row uses the same columns and is not centred by itself.
    previousOffset = -0.5f * previousOffset;
    if (_previousPivot == PivotType::First) previousOffset = 0;

    for (int i = 0; i < n; ++i) {
        // With a limit of 3, child index 5 lands in column 2 of row 1.
        const int column = _limit > 0 ? i % _limit : i;
        const int row = _limit > 0 ? i / _limit : 0;
        // Starts at zero, so the axis that neither dimension names is reset to 0.
        eng::Vec3 p{};
        axis(p, _previousDimension) = previousOffset + _previousSpace * static_cast<float>(column);
        axis(p, _nextDimension) = nextOffset + _nextSpace * static_cast<float>(row);
        children[static_cast<std::size_t>(i)]->setLocalPosition(p);
    }
}

// Returns the first problem found; a component that is neither deployer gives "".
std::string deployerSettingsError(const eng::Component& deployer) {
    if (const auto* circle = dynamic_cast<const CircleDeployer*>(&deployer)) {
        if (!std::isfinite(circle->_radius)) return "CircleDeployer: _radius must be a finite number";
        return "";
    }
    const auto* grid = dynamic_cast<const GridDeployer*>(&deployer);
    if (!grid) return "";
    // An enum class can hold any int, so a stored number may lie outside the named values.
    auto dimensionOk = [](GridDeployer::Dimension d) { return int(d) >= 0 && int(d) <= 2; };
    auto pivotOk = [](GridDeployer::PivotType p) { return int(p) == 0 || int(p) == 1; };
    if (!dimensionOk(grid->_previousDimension) || !dimensionOk(grid->_nextDimension))
        return "GridDeployer: _previousDimension and _nextDimension go from 0 (x) to 2 (z)";
    if (grid->_previousDimension == grid->_nextDimension)
        return "GridDeployer: _previousDimension and _nextDimension must differ";
    if (!pivotOk(grid->_previousPivot) || !pivotOk(grid->_nextPivot))
        return "GridDeployer: _previousPivot and _nextPivot are 0 (Center) or 1 (First)";
    if (grid->_limit < 0) return "GridDeployer: _limit must not be negative";
    if (!std::isfinite(grid->_previousSpace) || !std::isfinite(grid->_nextSpace))
        return "GridDeployer: _previousSpace and _nextSpace must be finite numbers";
    return "";
}

void registerDeployerTypes(eng::ComponentRegistry& registry) {
    registry.add<CircleDeployer>("CircleDeployer");
    registry.add<GridDeployer>("GridDeployer");
}

}  // namespace st
