#pragma once

#include <string>
#include <string_view>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace st {

/// Orders names the way a name list is shown: letters without regard to case, runs of digits by
/// their value ("Item2" before "Item10"), ties broken by the plain byte order so the order is total.
/// Bytes outside ASCII compare by value.
int compareNamesForDisplay(std::string_view a, std::string_view b);

/// Places the direct children of its object on a circle around the object, in name order: the first
/// straight above the centre, the rest clockwise. Authoring only: nothing moves while the game runs;
/// the authoring command (stacktumble-author deploy) runs Deploy and stores the positions.
class CircleDeployer : public eng::Component {
public:
    float _radius = 0;

    static void reflect(eng::FieldBinder<CircleDeployer>& f) { f.field("_radius", &CircleDeployer::_radius); }

    /// The authoring hook after an edit of the settings.
    void OnValidate() { Deploy(); }
    void Deploy();
};

/// Places the direct children of its object in rows: along `_previousDimension` within a row, rows
/// following each other along `_nextDimension`, `_limit` elements per row (0: one row). Authoring
/// only, like CircleDeployer.
class GridDeployer : public eng::Component {
public:
    enum class Dimension { x = 0, y = 1, z = 2 };
    enum class PivotType { Center = 0, First = 1 };

    Dimension _previousDimension = Dimension::x;
    Dimension _nextDimension = Dimension::y;
    PivotType _previousPivot = PivotType::Center;
    PivotType _nextPivot = PivotType::Center;
    float _previousSpace = 0;
    float _nextSpace = 0;
    int _limit = 0;

    static void reflect(eng::FieldBinder<GridDeployer>& f) {
        f.field("_previousDimension", &GridDeployer::_previousDimension)
            .field("_nextDimension", &GridDeployer::_nextDimension)
            .field("_previousPivot", &GridDeployer::_previousPivot)
            .field("_nextPivot", &GridDeployer::_nextPivot)
            .field("_previousSpace", &GridDeployer::_previousSpace)
            .field("_nextSpace", &GridDeployer::_nextSpace)
            .field("_limit", &GridDeployer::_limit);
    }

    void PreviousPivot(PivotType pivot) { _previousPivot = pivot; }
    void NextPivot(PivotType pivot) { _nextPivot = pivot; }
    void Limit(int limit) { _limit = limit; }
    /// (previous space, next space).
    eng::Vec2 Space() const { return {_previousSpace, _nextSpace}; }
    void Space(eng::Vec2 space) {
        _previousSpace = space.x;
        _nextSpace = space.y;
    }

    /// The authoring hook after an edit: two equal dimensions make the next one the first other
    /// axis, a negative limit becomes 0; then Deploy.
    void OnValidate();
    void Deploy();
};

/// What is wrong with a deployer's settings for the authoring command ("" when nothing): a value
/// outside its enumeration, a negative limit, equal dimensions, a radius or space that is not finite.
std::string deployerSettingsError(const eng::Component& deployer);

void registerDeployerTypes(eng::ComponentRegistry& registry);

}  // namespace st
