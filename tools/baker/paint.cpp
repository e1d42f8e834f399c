/*
 * Builds shapes on a cairo context and paints them. The outline helpers only add to the current
 * path, while the painting helpers take an outline as a function, start a fresh path, call it and
 * fill or stroke the result. Those that clip run the function twice or hand over to a body, and
 * wrap it all in save and restore so the clip does not leak out.
 */
#include "tools/baker/paint.h"

#include <algorithm>
#include <cmath>

namespace bake {

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedPolygon(cairo_t* cr, const std::vector<Pt>& input, double r) {
    // Repeated neighbouring points are dropped, including a last point equal to the first, because
    // a zero-length edge would cause a division by zero below.
    std::vector<Pt> pts;
    for (const Pt& p : input)
        if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-6) pts.push_back(p);
    while (pts.size() > 1 && std::hypot(pts[0].x - pts.back().x, pts[0].y - pts.back().y) <= 1e-6)
        pts.pop_back();
    const size_t n = pts.size();
    if (n < 3) return;
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        // Sums to twice the signed area; only the sign, the winding direction, is used.
        const Pt& a = pts[i];
        const Pt& b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // Starts without a current point, so the first line_to acts as a move and does not connect to
    // an earlier outline.
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        const Pt& prev = pts[(i + n - 1) % n];
        const Pt& p = pts[i];
        const Pt& next = pts[(i + 1) % n];
        double ax = prev.x - p.x, ay = prev.y - p.y, bx = next.x - p.x, by = next.y - p.y;
        double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        double cross = ax * by - ay * bx;
        // Same sign as the winding means the corner turns outward (convex).
        bool convex = (cross < 0) == (area > 0);
        double angle = std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0));
        // Distance from the corner at which an arc of radius r touches both edges: for a right
        // angle and r = 8 it is 8. Inward corners get 0 and stay sharp.
        double cut = (convex && r > 0) ? r / std::tan(angle / 2) : 0;
        // At most half of each edge, so the cuts of two neighbouring corners cannot overlap.
        cut = std::min({cut, la / 2, lb / 2});
        if (cut <= 0.01) {
            cairo_line_to(cr, p.x, p.y);
            continue;
        }
        Pt p1{p.x + ax / la * cut, p.y + ay / la * cut};
        Pt p2{p.x + bx / lb * cut, p.y + by / lb * cut};
        const double k = 0.5523;
        cairo_line_to(cr, p1.x, p1.y);
        cairo_curve_to(cr, p1.x + (p.x - p1.x) * k, p1.y + (p.y - p1.y) * k, p2.x + (p.x - p2.x) * k,
                       p2.y + (p.y - p2.y) * k, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundedPolygon(cr, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, r);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the context into an error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restored before any stroke, so the line width is not stretched with the shape.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up, as y grows downwards, and alternates outer and inner points: 5
        // points give 10 vertices, 36 degrees apart.
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double rr = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    roundedPolygon(cr, pts, outer * 0.08);
}

void fillPath(cairo_t* cr, const PathFn& path, const Color& c) {
    cairo_new_path(cr);
    path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

// y0 and y1 are where the two colours are reached; beyond them the end colour continues.
void fillGradient(cairo_t* cr, const PathFn& path, const Color& top, const Color& bottom, double y0,
                  double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_new_path(cr);
    path(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void innerStroke(cairo_t* cr, const PathFn& path, const Color& c, double width) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    path(cr);
    // The pen is centred on the outline and the clip removes its outer half, so width 3 needs a
    // pen of 6.
    cairo_set_line_width(cr, width * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, c);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void stroke(cairo_t* cr, const PathFn& path, const Color& c, double width) {
    cairo_new_path(cr);
    path(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, c);
    cairo_stroke(cr);
}

void edgeBand(cairo_t* cr, const PathFn& path, double dx, double dy, const Color& c) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // With the even-odd rule, this large rectangle plus the shifted shape fills everything outside
    // the shifted shape. Clipped to the original, a band remains: dx = 0, dy = 4 leaves 4 units
    // along the top edge.
    cairo_rectangle(cr, -10000, -10000, 20000, 20000);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    path(cr);
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

void clipped(cairo_t* cr, const PathFn& path, const std::function<void()>& body) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    // cairo_clip already consumed the outline; body starts with an empty path.
    cairo_new_path(cr);
    body();
    cairo_restore(cr);
}

// Hashes the name with FNV-1a, so a name gives the same sequence in every run, whichever thread
// draws it.
Rng Rng::forName(const std::string& name) {
    unsigned h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    return Rng(h);
}

// A xorshift step whose new state is also the result. State 0 would yield only zeros.
unsigned Rng::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

}  // namespace bake
