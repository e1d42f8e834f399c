#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/baker/color.h"

namespace bake {

struct Pt {
    double x = 0, y = 0;
};

/// Builds a path on the context; called again whenever the same outline is needed.
using PathFn = std::function<void(cairo_t*)>;

void setColor(cairo_t* cr, const Color& c);

/// A closed polygon whose convex corners are rounded with radius `r` (clamped to fit the edges);
/// concave corners stay sharp so the outline never grows past the polygon.
void roundedPolygon(cairo_t* cr, const std::vector<Pt>& pts, double r);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// A five- (or n-) pointed star centred at (cx, cy), first point straight up.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double turn = 0);

void fillPath(cairo_t* cr, const PathFn& path, const Color& c);
/// A vertical gradient fill from `top` at y0 to `bottom` at y1.
void fillGradient(cairo_t* cr, const PathFn& path, const Color& top, const Color& bottom, double y0,
                  double y1);
/// An outline of `width` drawn inside the path, so the silhouette stays exactly the path.
void innerStroke(cairo_t* cr, const PathFn& path, const Color& c, double width);
/// An outline centred on the path (grows the silhouette by width / 2).
void stroke(cairo_t* cr, const PathFn& path, const Color& c, double width);
/// Paints the part of the path that the path moved by (dx, dy) does not cover: a band along the
/// edges facing away from the move (a highlight along the top for dy > 0, a shade along the bottom
/// for dy < 0).
void edgeBand(cairo_t* cr, const PathFn& path, double dx, double dy, const Color& c);
/// Runs `body` clipped to the path.
void clipped(cairo_t* cr, const PathFn& path, const std::function<void()>& body);

/// A small deterministic random source so the same recipe always draws the same picture.
class Rng {
public:
    explicit Rng(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    static Rng forName(const std::string& name);
    unsigned next();
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() % 1000000) / 1000000.0; }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<unsigned>(hi - lo + 1)); }

private:
    unsigned state_;
};

}  // namespace bake
