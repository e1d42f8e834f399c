/*
 * Draws the characters from JSON descriptions made of colours and keywords. lookFrom reads an
 * entry into a Look, bodyFor turns the shape keyword into proportions, and paintCharacter then
 * runs the layers from back to front. The pieces of the silhouette are gathered in a list and
 * painted together, while the later layers paint straight onto the picture. The order of those
 * calls decides what covers what. A keyword that no branch matches draws nothing, except an
 * unknown shape, which gets the default body.
 */
#include <cmath>

#include "tools/baker/paint.h"
#include "tools/baker/recipe_book.h"

// Characters are drawn in a 64 x 64 design space and scaled to the picture, so the tower sprite
// and the large capsule picture are the same drawing.
namespace bake {

namespace {

// A hat's crown: a dome of half width `halfWidth` rising `rise` above its flat base at y = base.
PathFn dome(double cx, double base, double halfWidth, double rise) {
    // The control points lie `rise` above the base, but a cubic curve like this reaches three
    // quarters of that. The beanie's rise of 18 from t + 7 therefore peaks at t - 6.5, and its
    // bobble sits at t - 7.
    return [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - halfWidth, base);
        cairo_curve_to(c, cx - halfWidth, base - rise, cx + halfWidth, base - rise, cx + halfWidth, base);
        cairo_close_path(c);
    };
}

constexpr double kLine = 2.2;  // outline width in design units
// Serves for eyes and mouths, and is also mixed into the default outline in lookFrom, so changing
// it shifts the outlines too.
const Color kInk = Color::hex("#3B2A2E");
const Color kWhite{1, 1, 1, 1};

// The JSON names differ from these: the key "pattern" goes to patternKind, and "patternColor" goes
// to `pattern`. The keywords stay plain strings that the painters compare for themselves.
struct Look {
    Color body, accent, pattern, cheek, outline, cape, wing;
    std::string shape, eyes, mouth, top, patternKind;
    std::vector<std::string> extras;
    bool cheeks = true;
};

// The body is widest at cy, and the radii above and below differ, so cy is not the middle of its
// height. The defaults run from y = 16 to y = 58.
struct Body {
    double cx = 32, cy = 38, rx = 24, ryTop = 22, ryBottom = 20;
    double eyeY = 38, eyeDx = 9;
    double top() const { return cy - ryTop; }
    double bottom() const { return cy + ryBottom; }
};

// Values are given by position: cx, cy, rx, ryTop, ryBottom, eyeY, eyeDx. "mochi" is thus 54 wide
// and 35 tall, and "egg" 42 wide and 44 tall.
Body bodyFor(const std::string& shape) {
    if (shape == "mochi") return {32, 41, 27, 19, 16, 41, 10};
    if (shape == "egg") return {32, 37, 21, 24, 20, 38, 8};
    return {};
}

// Builds the outline from four curves, with k the usual factor for a quarter ellipse. The upper
// pair uses ryTop and the lower ryBottom; they meet at cy with upright tangents, so no corner
// shows. It just adds a path, so it serves for filling and clipping alike.
void blob(cairo_t* cr, const Body& b) {
    const double k = 0.5523;
    double l = b.cx - b.rx, r = b.cx + b.rx, t = b.top(), bo = b.bottom();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, l, b.cy);
    cairo_curve_to(cr, l, b.cy - b.ryTop * k, b.cx - b.rx * k, t, b.cx, t);
    cairo_curve_to(cr, b.cx + b.rx * k, t, r, b.cy - b.ryTop * k, r, b.cy);
    cairo_curve_to(cr, r, b.cy + b.ryBottom * k, b.cx + b.rx * k, bo, b.cx, bo);
    cairo_curve_to(cr, b.cx - b.rx * k, bo, l, b.cy + b.ryBottom * k, l, b.cy);
    cairo_close_path(cr);
}

// Silhouette parts are stroked first and filled afterwards, so touching parts share one outline.
struct Part {
    // Called after the function that added the part has returned, so the path must hold copies of
    // local values.
    PathFn path;
    Color fill;
};

// The line is drawn at double width because the fills then hide its inner half, leaving 2.2 units
// outside the shape. Later parts cover earlier ones where they overlap.
void drawParts(cairo_t* cr, const std::vector<Part>& parts, const Color& outline) {
    for (const auto& p : parts) stroke(cr, p.path, outline, kLine * 2);
    for (const auto& p : parts) fillPath(cr, p.path, p.fill);
}

// Here the stroke comes after the fill and stays whole, centred on the edge. Half the width
// therefore lies inside the shape, and neighbouring pieces keep separate outlines, unlike in
// drawParts.
void outlined(cairo_t* cr, const PathFn& path, const Color& fill, const Color& outline,
              double width = kLine) {
    fillPath(cr, path, fill);
    stroke(cr, path, outline, width);
}

// The round caps reach half the line's width past the first and last points, so a short line looks
// longer than its coordinates say.
void strokeLine(cairo_t* cr, std::initializer_list<Pt> pts, const Color& c, double width) {
    cairo_new_path(cr);
    bool first = true;
    for (Pt p : pts) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, c);
    cairo_stroke(cr);
}

// Angles are cairo's: radians from the right, growing clockwise because y points down. An arc from
// 0.2 to 0.8 pi is thus the lower part of a circle, a smile, and 1.1 to 1.9 pi the upper part.
void arcStroke(cairo_t* cr, double cx, double cy, double r, double a0, double a1, const Color& c,
               double width) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, c);
    cairo_stroke(cr);
}

PathFn poly(std::vector<Pt> pts, double round = 1.5) {
    // Copies the points, so the path can be kept in a Part and drawn later. `round` is the corner
    // radius; straight strips pass 0.
    return [pts, round](cairo_t* cr) { roundedPolygon(cr, pts, round); };
}
PathFn oval(double cx, double cy, double rx, double ry) {
    return [=](cairo_t* cr) { ellipse(cr, cx, cy, rx, ry); };
}
PathFn rotatedOval(double cx, double cy, double rx, double ry, double angle) {
    // The turn applies while the path is being built. Restoring afterwards does not move the
    // points already added, and a later stroke keeps its own even width. A positive angle turns
    // clockwise on the picture.
    return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angle);
        ellipse(cr, 0, 0, rx, ry);
        cairo_restore(cr);
    };
}

// Starts at the lower tip, goes up the left lobe to the notch and comes back down the right one.
// At s = 4.5 the tip is about 4 units below cy and the notch about 1.6 above it.
void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy, cx - s * 0.9, cy - s * 1.1, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.1, cx + s * 1.3, cy, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

// Back layer: ears, horns, wings and capes sit behind the body.
void backParts(const Look& k, const Body& b, std::vector<Part>& parts) {
    const double t = b.top();
    const std::string& top = k.top;
    // The extras go into the list before the ears and horns, so a cape or wings end up behind
    // them. Extras meant for the front are passed over here and drawn by extrasFront.
    for (const auto& e : k.extras) {
        if (e == "cape")
            parts.push_back({poly({{b.cx - 14, b.cy - 4},
                                   {b.cx + 14, b.cy - 4},
                                   {b.cx + b.rx + 4, b.bottom() + 1},
                                   {b.cx - b.rx - 4, b.bottom() + 1}},
                                  4),
                             k.cape});
        if (e == "wings") {
            // Swept up from the shoulders, where the body is narrower, so the tips keep inside the frame.
            for (int side = -1; side <= 1; side += 2) {
                // `side` is -1 or 1 and mirrors the horizontal offsets. On the default body the
                // right wing starts from x = 56 and its tip reaches 60, at y = 18. The values are
                // copied into the path because it is drawn after this loop has ended.
                double x = b.cx + side * b.rx, y = b.cy;
                PathFn wing = [=](cairo_t* c) {
                    cairo_new_sub_path(c);
                    cairo_move_to(c, x - side * 7, y - 1);
                    cairo_curve_to(c, x - side * 4, y - 11, x, y - 18, x + side * 4, y - 20);
                    // two feather tips down the outer edge
                    cairo_curve_to(c, x + side * 5, y - 17, x + side * 4.5, y - 14.5, x + side * 3, y - 13.5);
                    cairo_curve_to(c, x + side * 4.5, y - 11, x + side * 4, y - 8.5, x + side * 2, y - 7.5);
                    cairo_curve_to(c, x + side * 2, y - 4, x - side * 2, y - 1, x - side * 7, y - 1);
                    cairo_close_path(c);
                };
                parts.push_back({wing, k.wing});
            }
        }
    }
    if (top == "cat" || top == "tufts") {
        // Tufts are the cat's ears with the tips pulled in: at 0.8 the tip is 15.6 from the centre
        // and 7.2 above the head, against 19 and 9 for the cat. The inner corners stay put.
        double s = top == "tufts" ? 0.8 : 1.0;
        parts.push_back(
            {poly({{b.cx - 20, t + 9}, {b.cx - 17 * s - 2, t - 9 * s}, {b.cx - 5, t + 3}}, 2.5), k.body});
        parts.push_back(
            {poly({{b.cx + 20, t + 9}, {b.cx + 17 * s + 2, t - 9 * s}, {b.cx + 5, t + 3}}, 2.5), k.body});
    } else if (top == "bunny") {
        // The opposite angles lean the tops of the ears outwards. backDetails repeats the
        // positions and angles for the inner ear, so the two have to change together.
        parts.push_back({rotatedOval(b.cx - 9, t - 1.5, 5.2, 10.5, -0.28), k.body});
        parts.push_back({rotatedOval(b.cx + 9, t - 1.5, 5.2, 10.5, 0.28), k.body});
    } else if (top == "bear") {
        parts.push_back({oval(b.cx - 16, t + 5, 6.5, 6.5), k.body});
        parts.push_back({oval(b.cx + 16, t + 5, 6.5, 6.5), k.body});
    } else if (top == "mouse") {
        parts.push_back({oval(b.cx - 19, t + 4, 9, 9), k.body});
        parts.push_back({oval(b.cx + 19, t + 4, 9, 9), k.body});
    } else if (top == "floppy") {
        // These angles are the reverse of the bunny's, so the ears hang down and outwards. They
        // take the accent colour where other ears take the body's.
        parts.push_back({rotatedOval(b.cx - b.rx + 3, b.cy - 7, 6, 11, 0.35), k.accent});
        parts.push_back({rotatedOval(b.cx + b.rx - 3, b.cy - 7, 6, 11, -0.35), k.accent});
    } else if (top == "horns" || top == "unicorn") {
        Color horn = k.accent;
        if (top == "horns") {
            parts.push_back({poly({{b.cx - 15, t + 6}, {b.cx - 17, t - 6}, {b.cx - 8, t + 3}}, 2), horn});
            parts.push_back({poly({{b.cx + 15, t + 6}, {b.cx + 17, t - 6}, {b.cx + 8, t + 3}}, 2), horn});
        } else {
            // Just the horn belongs to the silhouette; its grooves and the tufts beside it are
            // added by topFront.
            parts.push_back({poly({{b.cx - 5, t + 3}, {b.cx, t - 15}, {b.cx + 5, t + 3}}, 1.5), horn});
        }
    } else if (top == "frogeyes") {
        // These are the bumps alone. topFront draws the whites and pupils on the same centres, 11
        // from the middle and 3 below the top, so a move has to be made in both places.
        parts.push_back({oval(b.cx - 11, t + 3, 8, 7.5), k.body});
        parts.push_back({oval(b.cx + 11, t + 3, 8, 7.5), k.body});
    } else if (top == "drop") {
        parts.push_back({poly({{b.cx - 12, t + 6}, {b.cx + 3, t - 10}, {b.cx + 12, t + 6}}, 6), k.body});
    } else if (top == "antenna" || top == "star") {
        // drawn in front: the stalk reads better over the head
    }
}

// The feet reach 2.4 below the body. On the default body that is 60.4, or 62.6 with the outline,
// which still fits the 64 units. They join the list before the body, so it hides their upper
// parts.
void feet(const Look& k, const Body& b, std::vector<Part>& parts) {
    Color f = k.body.darker(0.12);
    parts.push_back({oval(b.cx - 10, b.bottom() - 1.8, 7, 4.2), f});
    parts.push_back({oval(b.cx + 10, b.bottom() - 1.8, 7, 4.2), f});
}

// Paints the inner ears after the silhouette and before bodyFill, so the body covers whatever
// reaches below the top of the head. The positions follow the ears set in backParts.
void backDetails(cairo_t* cr, const Look& k, const Body& b) {
    const double t = b.top();
    Color inner = Color::hex("#FF9DB5");
    if (k.top == "cat") {
        fillPath(cr, poly({{b.cx - 17, t + 6}, {b.cx - 17, t - 4}, {b.cx - 9, t + 3}}, 1.5), inner);
        fillPath(cr, poly({{b.cx + 17, t + 6}, {b.cx + 17, t - 4}, {b.cx + 9, t + 3}}, 1.5), inner);
    } else if (k.top == "bunny") {
        fillPath(cr, rotatedOval(b.cx - 9, t - 1, 2.4, 7, -0.28), inner);
        fillPath(cr, rotatedOval(b.cx + 9, t - 1, 2.4, 7, 0.28), inner);
    } else if (k.top == "bear" || k.top == "mouse") {
        double r = k.top == "bear" ? 3.2 : 5;
        double dx = k.top == "bear" ? 16 : 19;
        Color c = k.top == "bear" ? k.body.lighter(0.35) : inner;
        fillPath(cr, oval(b.cx - dx, t + 5, r, r), c);
        fillPath(cr, oval(b.cx + dx, t + 5, r, r), c);
    }
}

// Shades the same outline that drawParts filled flat, and in doing so covers the parts of the
// inner ears that overlap the head.
void bodyFill(cairo_t* cr, const Look& k, const Body& b) {
    cairo_pattern_t* g =
        cairo_pattern_create_radial(b.cx - b.rx * 0.35, b.top() + b.ryTop * 0.45, 2, b.cx, b.cy, b.rx * 1.25);
    Color hi = k.body.lighter(0.3), lo = k.body.darker(0.1);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, k.body.r, k.body.g, k.body.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_new_path(cr);
    blob(cr, b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // Cairo keeps its own reference to the current source, so this drops just the one made above.
    cairo_pattern_destroy(g);
}

// Draws the body's marking, cut to the body's outline, so shapes may run past the edge and still
// end on it. The face comes later and lies on top. Of these patterns, "cracks" alone draws from
// `rng`.
void pattern(cairo_t* cr, const Look& k, const Body& b, Rng& rng) {
    PathFn body = [&b](cairo_t* c) { blob(c, b); };
    const std::string& p = k.patternKind;
    const Color pc = k.pattern;
    clipped(cr, body, [&] {
        if (p == "belly") {
            fillPath(cr, oval(b.cx, b.bottom() - 6, b.rx * 0.62, b.ryBottom * 0.62), pc);
        } else if (p == "twotone") {
            fillPath(cr, oval(b.cx, b.bottom() - 3, b.rx * 0.72, b.ryBottom * 0.95), pc);
        } else if (p == "muzzle") {
            // Placed from the eyes rather than the body, because the mouth is too: it sits at eyeY
            // + 6.5 and so lands on the muzzle.
            fillPath(cr, oval(b.cx, b.eyeY + 7, 9, 6), pc);
        } else if (p == "snout") {
            fillPath(cr, oval(b.cx, b.eyeY + 6, 6.5, 4.5), pc);
            stroke(cr, oval(b.cx, b.eyeY + 6, 6.5, 4.5), pc.darker(0.35), 1.2);
            fillPath(cr, oval(b.cx - 2.3, b.eyeY + 6, 1.1, 1.6), pc.darker(0.5));
            fillPath(cr, oval(b.cx + 2.3, b.eyeY + 6, 1.1, 1.6), pc.darker(0.5));
        } else if (p == "spots" || p == "craters") {
            // Rows are x offset, y offset and radius, measured from the body's centre. On the
            // default body the first spot lies at (17, 28). They do not scale with the shape; the
            // clip trims what falls outside.
            const double spots[][3] = {
                {-15, -10, 4.5}, {13, -13, 3.5}, {16, 8, 4.8}, {-12, 12, 3.2}, {2, -18, 2.6}};
            for (const auto& s : spots) fillPath(cr, oval(b.cx + s[0], b.cy + s[1], s[2], s[2] * 0.9), pc);
        } else if (p == "stripes") {
            // Three wedges narrow from 6 units to 3 on the way down. They start 2 units above the
            // head so that the clip, not their own flat top, forms the upper edge.
            for (int i = -1; i <= 1; ++i) {
                double x = b.cx + i * 15;
                fillPath(cr,
                         poly({{x - 3, b.top() - 2},
                               {x + 3, b.top() - 2},
                               {x + 1.5, b.top() + 9},
                               {x - 1.5, b.top() + 9}},
                              1.2),
                         pc);
            }
            // The marks on the flanks point inwards: the wide end is 2 units outside the body and
            // the tip 8 units inside it.
            fillPath(
                cr,
                poly({{b.cx - b.rx - 2, b.cy + 6}, {b.cx - b.rx + 8, b.cy + 8}, {b.cx - b.rx - 2, b.cy + 11}},
                     1),
                pc);
            fillPath(
                cr,
                poly({{b.cx + b.rx + 2, b.cy + 6}, {b.cx + b.rx - 8, b.cy + 8}, {b.cx + b.rx + 2, b.cy + 11}},
                     1),
                pc);
        } else if (p == "bands") {
            for (int i = 0; i < 3; ++i) {
                // Bands are 5 tall and start 12 apart: at 25, 37 and 49 on the default body. Their
                // half width of 40 exceeds that of the three body shapes, so the clip sets their
                // ends.
                double y = b.top() + 9 + i * 12;
                fillPath(cr,
                         poly({{b.cx - 40, y}, {b.cx + 40, y}, {b.cx + 40, y + 5}, {b.cx - 40, y + 5}}, 0),
                         pc);
            }
        } else if (p == "heart") {
            cairo_new_path(cr);
            heart(cr, b.cx, b.bottom() - 8, 4.5);
            setColor(cr, pc);
            cairo_fill(cr);
        } else if (p == "star") {
            cairo_new_path(cr);
            star(cr, b.cx, b.bottom() - 8, 5.5, 2.4);
            setColor(cr, pc);
            cairo_fill(cr);
        } else if (p == "sparkles") {
            const double s[][3] = {{-15, -8, 3}, {15, -11, 2.4}, {13, 9, 2.8}, {-10, 12, 2.2}};
            for (const auto& v : s) {
                cairo_new_path(cr);
                star(cr, b.cx + v[0], b.cy + v[1], v[2], v[2] * 0.3, 4);
                setColor(cr, pc);
                cairo_fill(cr);
            }
        } else if (p == "rainbow") {
            const char* bands[] = {"#FF6B6B", "#FFB347", "#FFE66D", "#7ED957", "#6EC6FF", "#B28DFF"};
            // The radius shrinks by 3.2, the same as the line's width, so the six bands touch
            // without gaps. They run from 30 down to 14 around a point below the body, and only
            // the upper halves are drawn.
            for (int i = 0; i < 6; ++i)
                arcStroke(cr, b.cx, b.bottom() + 10, 30 - i * 3.2, M_PI, 2 * M_PI,
                          Color::hex(bands[i]).withAlpha(0.55), 3.2);
        } else if (p == "panda") {
            // The patches are centred on the eyes and tilted as mirror images. eyes() paints over
            // them afterwards.
            fillPath(cr, rotatedOval(b.cx - b.eyeDx, b.eyeY, 5.5, 4.5, 0.5), pc);
            fillPath(cr, rotatedOval(b.cx + b.eyeDx, b.eyeY, 5.5, 4.5, -0.5), pc);
        } else if (p == "bolts") {
            strokeLine(cr, {{b.cx - b.rx, b.bottom() - 10}, {b.cx + b.rx, b.bottom() - 10}}, pc, 1.4);
            // The step of 2 visits the left and right sides; the middle bolt follows on its own.
            for (int i = -1; i <= 1; i += 2)
                fillPath(cr, oval(b.cx + i * 12, b.bottom() - 5.5, 1.6, 1.6), pc);
            fillPath(cr, oval(b.cx, b.bottom() - 5.5, 1.6, 1.6), pc);
        } else if (p == "cracks") {
            strokeLine(cr,
                       {{b.cx + 12, b.top() + 2},
                        {b.cx + 9, b.top() + 8},
                        {b.cx + 13, b.top() + 12},
                        {b.cx + 10, b.top() + 17}},
                       pc, 1.3);
            strokeLine(cr, {{b.cx - 19, b.cy + 6}, {b.cx - 14, b.cy + 9}, {b.cx - 16, b.cy + 14}}, pc, 1.3);
            // Specks are scattered over a box of 44 by 36 units around the centre, so those that
            // land beyond the body's curve are cut off or lost, and the visible number can be
            // below 14.
            for (int i = 0; i < 14; ++i)
                fillPath(cr, oval(b.cx + rng.uniform(-22, 22), b.cy + rng.uniform(-18, 18), 0.8, 0.8),
                         pc.withAlpha(0.6));
        } else if (p == "woodgrain") {
            // Three full rings of radius 3, 6 and 9 around a point at the lower right make a knot.
            for (int i = 0; i < 3; ++i)
                arcStroke(cr, b.cx + 13, b.bottom() - 6, 3 + i * 3, 0, 2 * M_PI, pc, 1.1);
        } else if (p == "ice") {
            fillPath(cr,
                     poly({{b.cx - 17, b.cy + 2},
                           {b.cx - 9, b.top() + 4},
                           {b.cx - 5, b.top() + 4},
                           {b.cx - 13, b.cy + 2}},
                          1),
                     pc);
            cairo_new_path(cr);
            star(cr, b.cx + 14, b.cy + 9, 3.4, 1, 4);
            setColor(cr, pc);
            cairo_fill(cr);
        } else if (p == "ridges") {
            // The circles are centred 30 units to either side with radius 24, so the arcs bulge
            // towards the middle and come within 6 units of it. The conditions pick the half that
            // faces inwards.
            for (int i = -1; i <= 1; i += 2)
                arcStroke(cr, b.cx + i * 30, b.cy, 24, i < 0 ? -0.75 : M_PI - 0.75,
                          i < 0 ? 0.75 : M_PI + 0.75, pc, 1.5);
        } else if (p == "beard") {
            fillPath(
                cr,
                [&](cairo_t* c) {
                    cairo_new_sub_path(c);
                    // The beard's lower curve passes below the body, so the clip gives it the
                    // chin's outline. Its upper edge starts 4 units below the eyes and dips in the
                    // middle, and the mouth is later drawn over it.
                    cairo_move_to(c, b.cx - 17, b.eyeY + 4);
                    cairo_curve_to(c, b.cx - 18, b.bottom() + 4, b.cx + 18, b.bottom() + 4, b.cx + 17,
                                   b.eyeY + 4);
                    cairo_curve_to(c, b.cx + 8, b.eyeY + 9, b.cx - 8, b.eyeY + 9, b.cx - 17, b.eyeY + 4);
                    cairo_close_path(c);
                },
                pc);
        } else if (p == "nori") {
            // Reaches 2 units below the body, so the clip gives the sheet a curved lower edge.
            fillPath(cr,
                     poly({{b.cx - 11, b.bottom() - 13},
                           {b.cx + 11, b.bottom() - 13},
                           {b.cx + 11, b.bottom() + 2},
                           {b.cx - 11, b.bottom() + 2}},
                          1),
                     pc);
        } else if (p == "needles") {
            const double s[][2] = {{-16, -6}, {16, -8}, {-13, 10}, {14, 10}, {-4, 14}, {5, -17}, {-8, -15}};
            for (const auto& v : s)
                strokeLine(cr, {{b.cx + v[0] - 1.2, b.cy + v[1]}, {b.cx + v[0] + 1.2, b.cy + v[1]}}, pc, 1.2);
        }
    });
}

// Highlights sit up and right, with a small one opposite. Both of their radii come from rx, so
// they stay round in a tall eye: with rx = 3.1 the large one has a radius of about 1.3.
void eye(cairo_t* cr, double x, double y, double rx, double ry, const Color& iris) {
    fillPath(cr, oval(x, y, rx, ry), iris);
    fillPath(cr, oval(x + rx * 0.32, y - ry * 0.38, rx * 0.42, rx * 0.42), kWhite);
    fillPath(cr, oval(x - rx * 0.35, y + ry * 0.4, rx * 0.18, rx * 0.18), kWhite.withAlpha(0.85));
}

// Places both eyes eyeDx to either side of the middle at eyeY. They share the ink colour, whatever
// the character's own palette.
void eyes(cairo_t* cr, const Look& k, const Body& b) {
    const double y = b.eyeY, l = b.cx - b.eyeDx, r = b.cx + b.eyeDx;
    const std::string& e = k.eyes;
    Color ink = kInk;
    if (e == "dot") {
        eye(cr, l, y, 3.1, 3.9, ink);
        eye(cr, r, y, 3.1, 3.9, ink);
    } else if (e == "big" || e == "sparkle") {
        eye(cr, l, y, 3.9, 4.9, ink);
        eye(cr, r, y, 3.9, 4.9, ink);
        // "sparkle" is the big eye with a four-pointed star added over the lower left of each
        // pupil.
        if (e == "sparkle")
            for (double x : {l, r}) {
                cairo_new_path(cr);
                star(cr, x - 1.2, y + 1.5, 2.2, 0.7, 4);
                setColor(cr, kWhite);
                cairo_fill(cr);
            }
    } else if (e == "happy") {
        // Upper arcs look like smiling eyes, and the lower arcs of "sleepy" like closed lids. The
        // shifts of 1.5 in opposite directions keep both kinds near the same height.
        arcStroke(cr, l, y + 1.5, 3.4, M_PI * 1.1, M_PI * 1.9, ink, 2);
        arcStroke(cr, r, y + 1.5, 3.4, M_PI * 1.1, M_PI * 1.9, ink, 2);
    } else if (e == "sleepy") {
        arcStroke(cr, l, y - 1.5, 3.4, M_PI * 0.15, M_PI * 0.85, ink, 2);
        arcStroke(cr, r, y - 1.5, 3.4, M_PI * 0.15, M_PI * 0.85, ink, 2);
    } else if (e == "wink") {
        eye(cr, l, y, 3.1, 3.9, ink);
        // The left eye stays open; the right becomes an angle with its point to the right. In
        // "squint" both points face the middle instead.
        strokeLine(cr, {{r - 3.2, y - 2.5}, {r + 2.2, y}, {r - 3.2, y + 2.5}}, ink, 1.9);
    } else if (e == "line") {
        strokeLine(cr, {{l - 3, y}, {l + 3, y}}, ink, 2.1);
        strokeLine(cr, {{r - 3, y}, {r + 3, y}}, ink, 2.1);
    } else if (e == "squint") {
        strokeLine(cr, {{l - 3, y - 2.8}, {l + 2.4, y}, {l - 3, y + 2.8}}, ink, 1.9);
        strokeLine(cr, {{r + 3, y - 2.8}, {r - 2.4, y}, {r + 3, y + 2.8}}, ink, 1.9);
    } else if (e == "angry") {
        eye(cr, l, y + 0.5, 3, 3.6, ink);
        eye(cr, r, y + 0.5, 3, 3.6, ink);
        // The brows drop from 6 units above the eye line at the outer end to 4 at the inner one,
        // which gives the frown.
        strokeLine(cr, {{l - 4, y - 6}, {l + 3, y - 4}}, ink, 1.7);
        strokeLine(cr, {{r + 4, y - 6}, {r - 3, y - 4}}, ink, 1.7);
    } else if (e == "shades") {
        PathFn lens = [&](cairo_t* c) {
            // The left lens spans l - 6 to l + 5 and the right one r - 5 to r + 6, so the pair is
            // mirrored with the longer side outwards.
            roundedRect(c, l - 6, y - 4, 11, 7.5, 3);
            roundedRect(c, r - 5, y - 4, 11, 7.5, 3);
        };
        // The bridge is drawn before the lenses, which cover its ends by a unit on either side.
        strokeLine(cr, {{l + 4, y - 2.5}, {r - 4, y - 2.5}}, ink, 1.8);
        fillPath(cr, lens, Color::hex("#2A2540"));
        fillPath(cr, poly({{l - 4, y - 2.5}, {l - 1, y - 2.5}, {l - 3.5, y + 1.5}}, 0.5),
                 kWhite.withAlpha(0.6));
        fillPath(cr, poly({{r - 3, y - 2.5}, {r, y - 2.5}, {r - 2.5, y + 1.5}}, 0.5), kWhite.withAlpha(0.6));
    } else if (e == "glasses") {
        eye(cr, l, y, 2.6, 3.2, ink);
        eye(cr, r, y, 2.6, 3.2, ink);
        arcStroke(cr, l, y, 5.4, 0, 2 * M_PI, ink, 1.5);
        arcStroke(cr, r, y, 5.4, 0, 2 * M_PI, ink, 1.5);
        // Joins the inner edges of the two rings. This needs eyeDx above 5.4; the narrowest body
        // has 8, which leaves a bridge of 5.2 units.
        strokeLine(cr, {{l + 5.4, y}, {r - 5.4, y}}, ink, 1.5);
    } else if (e == "robot") {
        Color glow = Color::hex("#7CF3FF");
        fillPath(cr,
                 poly({{l - 4.5, y - 3.5}, {r + 4.5, y - 3.5}, {r + 4.5, y + 3.5}, {l - 4.5, y + 3.5}}, 3),
                 ink);
        fillPath(cr, oval(l, y, 2.6, 2.2), glow);
        fillPath(cr, oval(r, y, 2.6, 2.2), glow);
    } else if (e == "patch") {
        eye(cr, l, y, 3.1, 3.9, ink);
        // The strap goes first so that the patch hides it where they cross. Nothing else is drawn
        // for the right eye.
        strokeLine(cr, {{b.cx - b.rx + 4, y - 10}, {b.cx + b.rx - 2, y + 2}}, ink, 1.3);
        fillPath(cr, oval(r, y, 4.6, 4.2), ink);
    } else if (e == "mask") {
        PathFn band = [&](cairo_t* c) { roundedRect(c, b.cx - b.rx - 2, y - 5.5, b.rx * 2 + 4, 11, 3); };
        // The band is 2 units wider than the body on either side, and the clip ends it on the
        // body's edge. The eye holes and pupils come after it.
        clipped(
            cr, [&b](cairo_t* c) { blob(c, b); }, [&] { fillPath(cr, band, k.accent); });
        fillPath(cr, poly({{l - 4.5, y - 2}, {l + 4.5, y - 2}, {l + 3, y + 3}, {l - 4, y + 2.5}}, 1.5),
                 kWhite);
        fillPath(cr, poly({{r - 4.5, y - 2}, {r + 4.5, y - 2}, {r + 4, y + 2.5}, {r - 3, y + 3}}, 1.5),
                 kWhite);
        fillPath(cr, oval(l + 0.5, y + 0.3, 1.7, 2), ink);
        fillPath(cr, oval(r - 0.5, y + 0.3, 1.7, 2), ink);
    }
}

// The mouth hangs 6.5 units below the eyes, so moving eyeY takes the whole face along.
void mouth(cairo_t* cr, const Look& k, const Body& b) {
    const double x = b.cx, y = b.eyeY + 6.5;
    const std::string& m = k.mouth;
    Color ink = kInk, red = Color::hex("#D9485F"), tongue = Color::hex("#FF8FA3");
    if (m == "smile") {
        arcStroke(cr, x, y - 2.2, 3, M_PI * 0.2, M_PI * 0.8, ink, 1.8);
    } else if (m == "cat") {
        // Two small arcs, 2.2 to either side with the same radius, meet in the middle and form a
        // "w".
        arcStroke(cr, x - 2.2, y - 1, 2.2, M_PI * 0.1, M_PI * 0.95, ink, 1.6);
        arcStroke(cr, x + 2.2, y - 1, 2.2, M_PI * 0.05, M_PI * 0.9, ink, 1.6);
    } else if (m == "o") {
        fillPath(cr, oval(x, y, 2, 2.4), ink);
    } else if (m == "flat") {
        strokeLine(cr, {{x - 2.4, y}, {x + 2.4, y}}, ink, 1.7);
    } else if (m == "open" || m == "tongue" || m == "grin" || m == "fangs" || m == "tooth") {
        // These five mouths share one shape with a flat top and round bottom; w is half the width.
        // With h = 4 the curve's lowest point is about 2.3 below y, less than the control points
        // suggest.
        double w = m == "grin" ? 5.5 : 3.8, h = m == "grin" ? 4.4 : 4;
        PathFn mp = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, x - w, y - 1.5);
            cairo_line_to(c, x + w, y - 1.5);
            cairo_curve_to(c, x + w, y + h * 0.9, x - w, y + h * 0.9, x - w, y - 1.5);
            cairo_close_path(c);
        };
        fillPath(cr, mp, red.darker(0.3));
        // Tongue and teeth may overlap the edge, since the clip holds them inside. The outline is
        // stroked after the clip ends, so they do not cover it.
        clipped(cr, mp, [&] {
            if (m != "grin") fillPath(cr, oval(x, y + h * 0.55, w * 0.7, h * 0.45), tongue);
            if (m == "grin" || m == "tooth")
                fillPath(cr, poly({{x - w, y - 2}, {x + w, y - 2}, {x + w, y}, {x - w, y}}, 0), kWhite);
            if (m == "fangs") {
                fillPath(cr, poly({{x - 3, y - 1.6}, {x - 1.2, y - 1.6}, {x - 2.1, y + 1}}, 0.3), kWhite);
                fillPath(cr, poly({{x + 1.2, y - 1.6}, {x + 3, y - 1.6}, {x + 2.1, y + 1}}, 0.3), kWhite);
            }
        });
        stroke(cr, mp, ink, 1.4);
        if (m == "tongue") {
            // A second tongue that hangs out over the lip, so it is drawn outside the clip and
            // after the mouth's outline.
            PathFn tp = oval(x + 1.5, y + 3, 2.2, 2.4);
            outlined(cr, tp, tongue, ink, 1.2);
        }
    } else if (m == "beak") {
        outlined(cr, poly({{x - 4, y - 2.5}, {x + 4, y - 2.5}, {x, y + 2.5}}, 1.5), Color::hex("#FFA726"),
                 ink, 1.4);
    }
}

void cheeks(cairo_t* cr, const Look& k, const Body& b) {
    if (!k.cheeks) return;
    // Measured from the eyes: 15.5 to either side on the default body, and 4.5 below the eye line,
    // so the cheeks follow a wider or lower face.
    double dx = b.eyeDx + 6.5, y = b.eyeY + 4.5;
    fillPath(cr, oval(b.cx - dx, y, 3.6, 2.2), k.cheek.withAlpha(0.6));
    fillPath(cr, oval(b.cx + dx, y, 3.6, 2.2), k.cheek.withAlpha(0.6));
}

void gloss(cairo_t* cr, const Body& b) {
    // Offsets are shares of the body's radii, so the shine keeps to the upper left, the side that
    // bodyFill lights, on the three shapes. It is not clipped, so larger shares could push it off
    // the body.
    fillPath(cr, rotatedOval(b.cx - b.rx * 0.5, b.top() + b.ryTop * 0.38, 4.2, 2.4, -0.6),
             kWhite.withAlpha(0.7));
    fillPath(cr, oval(b.cx - b.rx * 0.24, b.top() + b.ryTop * 0.2, 1.3, 1.3), kWhite.withAlpha(0.7));
}

// Front layer: hats and head pieces sit over the top of the head.
void topFront(cairo_t* cr, const Look& k, const Body& b) {
    const double t = b.top(), cx = b.cx;
    const Color ol = k.outline;
    const std::string& top = k.top;
    Color acc = k.accent;
    if (top == "sprout" || top == "leaf" || top == "stem") {
        Color leaf = top == "stem" ? Color::hex("#6CC24A") : acc;
        // The stalk is stroked twice, 3.6 wide in the outline colour and 1.6 wide in its own,
        // which leaves a rim of 1 unit on either side.
        strokeLine(cr, {{cx, t + 2}, {cx + 0.5, t - 5}}, ol, 3.6);
        strokeLine(cr, {{cx, t + 2}, {cx + 0.5, t - 5}},
                   top == "stem" ? Color::hex("#8B5A2B") : leaf.darker(0.1), 1.6);
        outlined(cr, rotatedOval(cx + 6, t - 6, 6, 3.2, -0.45), leaf, ol, 1.8);
        if (top == "sprout") outlined(cr, rotatedOval(cx - 5.5, t - 5, 5, 2.8, 0.5), leaf, ol, 1.8);
        strokeLine(cr, {{cx + 2, t - 5}, {cx + 9, t - 7.5}}, leaf.darker(0.3), 1);
    } else if (top == "antenna" || top == "star") {
        strokeLine(cr, {{cx, t + 2}, {cx + 2, t - 7}}, ol, 1.8);
        if (top == "star") {
            PathFn s = [=](cairo_t* c) { star(c, cx + 2, t - 8, 5.6, 2.5); };
            outlined(cr, s, acc, ol, 1.6);
        } else {
            outlined(cr, oval(cx + 2, t - 8.5, 3.6, 3.6), acc, ol, 1.6);
            fillPath(cr, oval(cx + 1, t - 9.6, 1.1, 1.1), kWhite);
        }
    } else if (top == "crown" || top == "tiara") {
        // `h` is the height of the side spikes; the middle one is 2 units taller. A crown
        // therefore peaks at t - 10 and a tiara at t - 6, and the dips between reach 55 percent of
        // h.
        double w = top == "crown" ? 13 : 9, h = top == "crown" ? 12 : 8, base = t + 4;
        PathFn cp = poly({{cx - w, base},
                          {cx - w - 1, base - h},
                          {cx - w / 2, base - h * 0.55},
                          {cx, base - h - 2},
                          {cx + w / 2, base - h * 0.55},
                          {cx + w + 1, base - h},
                          {cx + w, base}},
                         1.3);
        outlined(cr, cp, acc, ol, 1.8);
        fillPath(cr, oval(cx, base - 3.5, 2, 2), Color::hex("#E84A5F"));
        fillPath(cr, oval(cx - w * 0.62, base - 3, 1.4, 1.4), Color::hex("#4AA8E8"));
        fillPath(cr, oval(cx + w * 0.62, base - 3, 1.4, 1.4), Color::hex("#4AA8E8"));
    } else if (top == "halo") {
        cairo_new_path(cr);
        ellipse(cr, cx, t - 5, 11, 3.4);
        // A ring cannot be outlined by filling, so it is stroked wide and then narrow: 5.6 and 2.6
        // leave 1.5 units of outline on both edges.
        cairo_set_line_width(cr, 5.6);
        setColor(cr, ol);
        cairo_stroke(cr);
        cairo_new_path(cr);
        ellipse(cr, cx, t - 5, 11, 3.4);
        cairo_set_line_width(cr, 2.6);
        setColor(cr, acc);
        cairo_stroke(cr);
    } else if (top == "tophat") {
        outlined(cr, poly({{cx - 9, t + 2}, {cx - 8, t - 14}, {cx + 8, t - 14}, {cx + 9, t + 2}}, 2), acc, ol,
                 1.8);
        fillPath(cr, poly({{cx - 9, t - 3}, {cx + 9, t - 3}, {cx + 9, t + 0.5}, {cx - 9, t + 0.5}}, 0),
                 Color::hex("#E84A5F"));
        // The brim follows the crown and the band so that it covers their flat lower ends.
        outlined(cr, oval(cx, t + 2.5, 15, 3), acc, ol, 1.8);
    } else if (top == "beanie" || top == "nightcap" || top == "santa") {
        Color cap = acc, trim = top == "beanie" ? acc.lighter(0.35) : kWhite;
        if (top == "beanie") {
            outlined(cr, dome(cx, t + 7, 17, 18), cap, ol, 1.8);
            outlined(cr, oval(cx, t - 7, 4.2, 4.2), trim, ol, 1.6);
        } else {
            // "nightcap" and "santa" share this drawing and its white trim, so just the accent
            // colour tells them apart. The tip falls to the right, and the bobble is placed at its
            // end.
            outlined(
                cr,
                [=](cairo_t* c) {
                    cairo_new_sub_path(c);
                    cairo_move_to(c, cx - 16, t + 6);
                    cairo_curve_to(c, cx - 12, t - 10, cx + 8, t - 14, cx + 22, t - 6);
                    cairo_curve_to(c, cx + 12, t - 6, cx + 15, t, cx + 16, t + 6);
                    cairo_close_path(c);
                },
                cap, ol, 1.8);
            outlined(cr, oval(cx + 22, t - 5, 3.8, 3.8), trim, ol, 1.6);
        }
        // The cuff is drawn last and hides the cap's lower edge for all three hats.
        outlined(
            cr, [=](cairo_t* c) { roundedRect(c, cx - 18, t + 2, 36, 6.5, 3.2); }, trim, ol, 1.8);
    } else if (top == "bow") {
        double x = cx + 11, y = t + 3;
        outlined(cr, poly({{x, y}, {x - 8, y - 6}, {x - 8, y + 5}}, 2.2), acc, ol, 1.6);
        outlined(cr, poly({{x, y}, {x + 8, y - 6}, {x + 8, y + 5}}, 2.2), acc, ol, 1.6);
        // The knot covers the point where the two loops meet, so it has to come after them.
        outlined(cr, oval(x, y, 2.6, 2.6), acc.lighter(0.2), ol, 1.5);
    } else if (top == "party") {
        PathFn hat = poly({{cx - 9, t + 4}, {cx + 2, t - 10}, {cx + 10, t + 4}}, 1.5);
        outlined(cr, hat, acc, ol, 1.8);
        clipped(cr, hat, [&] {
            for (int i = 0; i < 3; ++i)
                strokeLine(cr, {{cx - 12, t + 1 - i * 6}, {cx + 12, t - 5 - i * 6}}, Color::hex("#FFE066"),
                           2.2);
        });
        // The stripes painted over the inner half of the hat's outline, so it is stroked again
        // before the bobble goes on.
        stroke(cr, hat, ol, 1.8);
        outlined(cr, oval(cx + 2, t - 10, 2.8, 2.8), Color::hex("#FFE066"), ol, 1.5);
    } else if (top == "chef") {
        PathFn puff = [=](cairo_t* c) {
            ellipse(c, cx - 7.5, t - 4, 6.8, 5.8);
            ellipse(c, cx + 7.5, t - 4, 6.8, 5.8);
            ellipse(c, cx, t - 7, 7.5, 5.5);
        };
        // The three puffs form one path. Stroking it at 3.6 and then filling hides the lines
        // inside the overlaps, so one outline of 1.8 remains around the whole.
        stroke(cr, puff, ol, 3.6);
        fillPath(cr, puff, kWhite);
        outlined(
            cr, [=](cairo_t* c) { roundedRect(c, cx - 11, t - 2, 22, 8.5, 2); }, kWhite, ol, 1.8);
    } else if (top == "witch") {
        PathFn hat = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx - 11, t + 2);
            cairo_curve_to(c, cx - 6, t - 6, cx + 3, t - 10, cx + 15, t - 12);
            cairo_curve_to(c, cx + 8, t - 8, cx + 9, t - 3, cx + 11, t + 2);
            cairo_close_path(c);
        };
        outlined(cr, hat, acc, ol, 1.8);
        // The brim overlaps the foot of the cone, and the star is drawn after both.
        outlined(cr, oval(cx, t + 3, 19, 3.6), acc, ol, 1.8);
        cairo_new_path(cr);
        star(cr, cx + 1, t - 4, 3, 1.3);
        setColor(cr, Color::hex("#FFE066"));
        cairo_fill(cr);
    } else if (top == "cap") {
        outlined(cr, dome(cx, t + 7, 17, 16), acc, ol, 1.8);
        outlined(cr, rotatedOval(cx + 16, t + 6, 10, 3, -0.1), acc.darker(0.15), ol, 1.8);
        fillPath(cr, oval(cx, t - 2.5, 1.8, 1.8), acc.lighter(0.4));
    } else if (top == "hardhat") {
        outlined(cr, dome(cx, t + 6, 16, 16), acc, ol, 1.8);
        outlined(
            cr, [=](cairo_t* c) { roundedRect(c, cx - 20, t + 3.5, 40, 5, 2.5); }, acc, ol, 1.8);
        // The dome's rise of 16 peaks 12 units above its base at t + 6, which is t - 6, where this
        // ridge starts.
        strokeLine(cr, {{cx, t - 6}, {cx, t + 3}}, acc.darker(0.25), 2.4);
    } else if (top == "headphones") {
        cairo_new_path(cr);
        // The band's radius comes from the body's width, so it spans wide and narrow heads alike.
        // On the default body it is 25 around y = 36 and passes 5 units above the head. The cups
        // are drawn afterwards and cover its ends.
        cairo_arc(cr, cx, b.cy - 2, b.rx + 1, M_PI * 1.05, M_PI * 1.95);
        cairo_set_line_width(cr, 5.4);
        setColor(cr, ol);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx, b.cy - 2, b.rx + 1, M_PI * 1.05, M_PI * 1.95);
        cairo_set_line_width(cr, 2.6);
        setColor(cr, acc);
        cairo_stroke(cr);
        outlined(
            cr, [=](cairo_t* c) { roundedRect(c, cx - b.rx - 5, b.cy - 8, 8, 13, 3.5); }, acc, ol, 1.8);
        outlined(
            cr, [=](cairo_t* c) { roundedRect(c, cx + b.rx - 3, b.cy - 8, 8, 13, 3.5); }, acc, ol, 1.8);
    } else if (top == "flower") {
        double x = cx + 12, y = t + 3;
        for (int i = 0; i < 5; ++i) {
            // Starts straight up and goes round in steps of 72 degrees. The centre is drawn last,
            // over the petals' inner ends.
            double a = i * 2 * M_PI / 5 - M_PI / 2;
            outlined(cr, oval(x + 4.2 * std::cos(a), y + 4.2 * std::sin(a), 3.3, 3.3), acc, ol, 1.3);
        }
        outlined(cr, oval(x, y, 2.6, 2.6), Color::hex("#FFE066"), ol, 1.2);
    } else if (top == "flame") {
        PathFn f = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx - 11, t + 6);
            cairo_curve_to(c, cx - 14, t - 3, cx - 6, t - 4, cx - 5, t - 10);
            cairo_curve_to(c, cx - 1, t - 5, cx + 2, t - 7, cx + 3, t - 13);
            cairo_curve_to(c, cx + 9, t - 7, cx + 15, t - 3, cx + 11, t + 6);
            cairo_close_path(c);
        };
        outlined(cr, f, acc, ol, 1.8);
        // A smaller flame without an outline, inside the first, serves as the bright core.
        fillPath(
            cr,
            [=](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, cx - 5, t + 5);
                cairo_curve_to(c, cx - 6, t - 1, cx, t - 2, cx + 2, t - 7);
                cairo_curve_to(c, cx + 6, t - 2, cx + 8, t, cx + 5, t + 5);
                cairo_close_path(c);
            },
            Color::hex("#FFE066"));
    } else if (top == "mushroom") {
        // The cap is 52 units wide, wider than the default body but a little narrower than
        // "mochi". Its lower edge bends upwards in the middle to leave room for the face.
        PathFn capPath = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx - 26, t + 10);
            cairo_curve_to(c, cx - 26, t - 14, cx + 26, t - 14, cx + 26, t + 10);
            cairo_curve_to(c, cx + 12, t + 6, cx - 12, t + 6, cx - 26, t + 10);
            cairo_close_path(c);
        };
        outlined(cr, capPath, acc, ol, 1.9);
        // The clip cuts the spots off at the cap's rim, which the rightmost one comes close to.
        clipped(cr, capPath, [&] {
            fillPath(cr, oval(cx - 11, t - 1, 4, 3.4), kWhite);
            fillPath(cr, oval(cx + 8, t - 4, 5, 4), kWhite);
            fillPath(cr, oval(cx + 21, t + 4, 3, 3), kWhite);
        });
    } else if (top == "tuft" || top == "wool") {
        if (top == "tuft") {
            // The tuft takes the body's colour, so it reads as hair, and not the accent colour
            // that hats use.
            outlined(cr, rotatedOval(cx - 2, t - 3, 2.6, 6, -0.3), k.body, ol, 1.6);
            outlined(cr, rotatedOval(cx + 3, t - 2, 2.2, 5, 0.4), k.body, ol, 1.6);
        } else {
            PathFn puff = [=](cairo_t* c) {
                // Five puffs lie 8 units apart and follow the curve of the head: the outer ones at
                // t + 3, the next at t + 0.8 and the middle one at t - 1.4.
                for (int i = -2; i <= 2; ++i) ellipse(c, cx + i * 8, t + 3 - (2 - std::abs(i)) * 2.2, 6, 5.5);
            };
            stroke(cr, puff, ol, 3.6);
            fillPath(cr, puff, acc);
        }
    } else if (top == "frogeyes") {
        for (int s = -1; s <= 1; s += 2) {
            double x = cx + s * 11;
            fillPath(cr, oval(x, t + 3, 5, 5), kWhite);
            // The pupils are shifted half a unit outwards; the bumps under them come from
            // backParts.
            eye(cr, x + s * 0.5, t + 3.5, 2.8, 3.2, kInk);
        }
    } else if (top == "unicorn") {
        strokeLine(cr, {{cx - 3, t - 1}, {cx + 3, t - 4}}, Color::hex("#E0A800"), 1);
        strokeLine(cr, {{cx - 2, t - 6}, {cx + 2, t - 8.5}}, Color::hex("#E0A800"), 1);
        outlined(cr, rotatedOval(cx - 10, t + 3, 6, 3.6, -0.6), Color::hex("#FF9ECF"), ol, 1.5);
        outlined(cr, rotatedOval(cx + 10, t + 3, 6, 3.6, 0.6), Color::hex("#9ED8FF"), ol, 1.5);
    } else if (top == "acorn") {
        PathFn capPath = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx - 23, t + 9);
            cairo_curve_to(c, cx - 24, t - 10, cx + 24, t - 10, cx + 23, t + 9);
            cairo_curve_to(c, cx + 10, t + 5, cx - 10, t + 5, cx - 23, t + 9);
            cairo_close_path(c);
        };
        outlined(cr, capPath, acc, ol, 1.9);
        clipped(cr, capPath, [&] {
            for (int i = -4; i <= 4; ++i) {
                // Nine lines lean each way, 6 units apart, and the clip trims them to the cap.
                // They cross its outline, which is why it is stroked again below.
                strokeLine(cr, {{cx + i * 6 - 8, t - 10}, {cx + i * 6 + 8, t + 10}}, acc.darker(0.25), 1);
                strokeLine(cr, {{cx + i * 6 + 8, t - 10}, {cx + i * 6 - 8, t + 10}}, acc.darker(0.25), 1);
            }
        });
        stroke(cr, capPath, ol, 1.9);
        strokeLine(cr, {{cx, t - 4}, {cx + 2, t - 9}}, ol, 3.4);
        strokeLine(cr, {{cx, t - 4}, {cx + 2, t - 9}}, acc.darker(0.2), 1.6);
    } else if (top == "icecrown") {
        for (int i = -1; i <= 1; ++i) {
            // Spikes are 8 wide and 9 apart, so a gap of 1 unit stays between their bases. The
            // middle one is 13 tall and the others 9.
            double x = cx + i * 9, hgt = i == 0 ? 13 : 9;
            outlined(cr, poly({{x - 4, t + 4}, {x, t + 4 - hgt}, {x + 4, t + 4}}, 1), acc, ol, 1.6);
        }
    } else if (top == "dome") {
        // The glass ends in the collar rather than round under the feet.
        PathFn glass = oval(cx, b.cy - 3, b.rx + 5, b.ryTop + 6);
        // The cut lies 7 units above the body's bottom, behind the collar, which covers 10 to 4
        // above it. Moving one without the other would show the cut. The rectangle is in design
        // units, so 64 spans the picture.
        PathFn aboveCollar = [=](cairo_t* c) { cairo_rectangle(c, 0, 0, 64, b.bottom() - 7); };
        clipped(cr, aboveCollar, [&] {
            // At 28 percent opacity the finished face stays visible through the glass.
            fillPath(cr, glass, Color::hex("#BFE9FF").withAlpha(0.28));
            stroke(cr, glass, ol, 1.8);
        });
        fillPath(cr, rotatedOval(cx - b.rx * 0.6, b.top() - 1, 5, 2.2, -0.7), kWhite.withAlpha(0.8));
        outlined(
            cr, [=](cairo_t* c) { roundedRect(c, cx - b.rx - 4, b.bottom() - 10, (b.rx + 4) * 2, 6, 3); },
            acc, ol, 1.8);
    } else if (top == "plume") {
        outlined(
            cr,
            [=](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, cx - 2, t + 3);
                cairo_curve_to(c, cx - 6, t - 8, cx + 4, t - 16, cx + 14, t - 13);
                cairo_curve_to(c, cx + 6, t - 8, cx + 6, t - 2, cx + 3, t + 3);
                cairo_close_path(c);
            },
            acc, ol, 1.8);
        // The holder is drawn after the feather to hide its root.
        outlined(
            cr, [=](cairo_t* c) { roundedRect(c, cx - 5, t, 10, 5, 2); }, Color::hex("#C8CED6"), ol, 1.6);
    } else if (top == "ninja" || top == "bandana") {
        PathFn band = [=](cairo_t* c) { roundedRect(c, cx - b.rx - 1, t + 4, b.rx * 2 + 2, 6, 2); };
        clipped(
            cr, [&b](cairo_t* c) { blob(c, b); }, [&] { fillPath(cr, band, acc); });
        stroke(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, cx - b.rx + 2, t + 4.5);
                cairo_line_to(c, cx + b.rx - 2, t + 4.5);
            },
            ol, 1.2);
        // The two tails of the knot stick out past the right side of the head, so unlike the band
        // they are drawn without the clip.
        outlined(cr, poly({{cx + b.rx - 4, t + 7}, {cx + b.rx + 5, t + 2}, {cx + b.rx + 4, t + 8}}, 1.5), acc,
                 ol, 1.5);
        outlined(cr, poly({{cx + b.rx - 4, t + 7}, {cx + b.rx + 5, t + 12}, {cx + b.rx + 1, t + 14}}, 1.5),
                 acc, ol, 1.5);
        if (top == "bandana") {
            // Fills the crown of the head above the band, which turns the ninja's strip into a
            // headscarf.
            PathFn topKnot = [=](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, cx - b.rx + 3, t + 5);
                cairo_curve_to(c, cx - 14, t - 5, cx + 14, t - 5, cx + b.rx - 3, t + 5);
                cairo_close_path(c);
            };
            outlined(cr, topKnot, acc, ol, 1.6);
            fillPath(cr, oval(cx - 6, t + 1, 1.5, 1.5), kWhite);
            fillPath(cr, oval(cx + 5, t + 0, 1.5, 1.5), kWhite);
        }
    } else if (top == "widow") {
        // The hair meets in a point 12 units below the top of the head, and its sides come down to
        // 4 units above the body's widest level.
        PathFn hair = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx - b.rx + 1, b.cy - 4);
            cairo_curve_to(c, cx - b.rx, t - 2, cx + b.rx, t - 2, cx + b.rx - 1, b.cy - 4);
            cairo_curve_to(c, cx + 10, t + 6, cx + 4, t + 7, cx, t + 12);
            cairo_curve_to(c, cx - 4, t + 7, cx - 10, t + 6, cx - b.rx + 1, b.cy - 4);
            cairo_close_path(c);
        };
        outlined(cr, hair, acc, ol, 1.8);
        fillPath(cr, rotatedOval(cx - 8, t + 2, 4, 1.4, -0.3), kWhite.withAlpha(0.35));
    } else if (top == "drip") {
        PathFn d = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx - b.rx + 2, b.cy - 8);
            cairo_curve_to(c, cx - b.rx + 2, t - 3, cx + b.rx - 2, t - 3, cx + b.rx - 2, b.cy - 8);
            cairo_curve_to(c, cx + b.rx - 4, b.cy - 3, cx + 13, b.cy - 2, cx + 12, b.cy - 7);
            cairo_curve_to(c, cx + 8, b.cy - 9, cx + 4, b.cy - 9, cx + 2, b.cy - 6);
            cairo_curve_to(c, cx - 1, b.cy - 1, cx - 8, b.cy - 2, cx - 9, b.cy - 7);
            cairo_curve_to(c, cx - 12, b.cy - 9, cx - b.rx + 4, b.cy - 4, cx - b.rx + 2, b.cy - 8);
            cairo_close_path(c);
        };
        // Clipping to the body lets the icing follow the head's edge while its wavy lower border
        // stays as drawn. It has no outline of its own.
        clipped(
            cr, [&b](cairo_t* c) { blob(c, b); }, [&] { fillPath(cr, d, acc); });
        fillPath(cr, rotatedOval(cx - 9, t + 4, 4, 1.5, -0.3), kWhite.withAlpha(0.4));
    }
}

// Goes through the extras in their listed order, so a later one covers an earlier one where they
// meet. Capes and wings are passed over, as backParts has placed them behind the body.
void extrasFront(cairo_t* cr, const Look& k, const Body& b) {
    const Color ol = k.outline;
    for (const auto& e : k.extras) {
        if (e == "scarf") {
            PathFn band = [&](cairo_t* c) {
                roundedRect(c, b.cx - b.rx + 1, b.bottom() - 13, b.rx * 2 - 2, 6.5, 3.2);
            };
            // The hanging end comes before the band, so the band covers where it starts.
            outlined(cr,
                     poly({{b.cx + 8, b.bottom() - 9},
                           {b.cx + 14, b.bottom() - 9},
                           {b.cx + 15, b.bottom() + 1},
                           {b.cx + 8, b.bottom()}},
                          1.5),
                     k.accent, ol, 1.6);
            outlined(cr, band, k.accent, ol, 1.6);
            strokeLine(cr, {{b.cx - 12, b.bottom() - 9.8}, {b.cx + 12, b.bottom() - 9.8}},
                       k.accent.lighter(0.4), 1.2);
        } else if (e == "bell") {
            outlined(cr, oval(b.cx, b.bottom() - 6, 3.6, 3.6), Color::hex("#FFD23F"), ol, 1.4);
            strokeLine(cr, {{b.cx - 2.6, b.bottom() - 6}, {b.cx + 2.6, b.bottom() - 6}}, ol, 0.9);
        } else if (e == "bowtie") {
            double x = b.cx, y = b.bottom() - 7;
            outlined(cr, poly({{x, y}, {x - 6, y - 3.6}, {x - 6, y + 3.6}}, 1.2), k.accent, ol, 1.4);
            outlined(cr, poly({{x, y}, {x + 6, y - 3.6}, {x + 6, y + 3.6}}, 1.2), k.accent, ol, 1.4);
            outlined(cr, oval(x, y, 1.8, 1.8), k.accent, ol, 1.2);
        } else if (e == "mustache") {
            // Placed from the eyes, one unit above the mouth's line. It is drawn after the mouth
            // and so covers part of it.
            double x = b.cx, y = b.eyeY + 5.5;
            PathFn m = [=](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, x, y - 1);
                cairo_curve_to(c, x - 3, y - 3.5, x - 8, y - 2, x - 10, y + 1);
                cairo_curve_to(c, x - 7, y + 2, x - 3, y + 2.5, x, y + 0.5);
                cairo_curve_to(c, x + 3, y + 2.5, x + 7, y + 2, x + 10, y + 1);
                cairo_curve_to(c, x + 8, y - 2, x + 3, y - 3.5, x, y - 1);
                cairo_close_path(c);
            };
            outlined(cr, m, Color::hex("#5A3A2A"), ol, 1.2);
        }
    }
}

// The arms are centred one unit inside the body's edge at its widest, so they overlap its outline.
// They come before the front extras, which lets a scarf lie over them.
void arms(cairo_t* cr, const Look& k, const Body& b) {
    Color a = k.body.darker(0.06);
    outlined(cr, rotatedOval(b.cx - b.rx + 1, b.cy + 6, 3.6, 5.5, 0.5), a, k.outline, 1.8);
    outlined(cr, rotatedOval(b.cx + b.rx - 1, b.cy + 6, 3.6, 5.5, -0.5), a, k.outline, 1.8);
}

// The keys are optional, and an entry without them gives a plain round character. A key that is
// there with the wrong type is another matter: nlohmann's value() throws instead of using the
// default.
Look lookFrom(const nlohmann::json& c) {
    Look k;
    k.body = Color::hex(c.value("body", "#FFC93C"));
    k.accent = Color::hex(c.value("accent", "#FF6F91"));
    k.shape = c.value("shape", "round");
    k.eyes = c.value("eyes", "dot");
    k.mouth = c.value("mouth", "smile");
    k.top = c.value("top", "none");
    k.patternKind = c.value("pattern", "none");
    k.pattern = Color::hex(c.value("patternColor", "#FFFFFF"));
    k.cheeks = c.value("cheeks", true);
    k.cheek = Color::hex(c.value("cheekColor", "#FF7F9F"));
    k.cape = Color::hex(c.value("capeColor", "#E84A5F"));
    k.wing = Color::hex(c.value("wingColor", "#FFFFFF"));
    for (const auto& e : c.value("extras", nlohmann::json::array())) k.extras.push_back(e.get<std::string>());
    // Derives the outline from the body, darkened and then mixed with ink, so it suits the colour
    // chosen. An "outline" key in the entry replaces it.
    k.outline = k.body.darker(0.6).mix(kInk, 0.45);
    if (c.contains("outline")) k.outline = Color::hex(c["outline"]);
    return k;
}

}  // namespace

// Paints one character in a square of `size` pixels at the current origin; 128 scales the design
// by 2. When the id is unknown it returns before touching the context, so nothing is half drawn.
bool paintCharacter(cairo_t* cr, const Library& lib, int id, double size, std::string& error) {
    const nlohmann::json* entry = nullptr;
    auto list = lib.characters.find("characters");
    if (list != lib.characters.end() && list->is_array())
        for (const auto& e : *list)
            if (e.is_object() && e.value("id", 0) == id) entry = &e;
    // A missing or malformed list ends up here too, because `entry` is still null. The search does
    // not stop at the first match, so of two entries with the same id the later one is used.
    if (!entry) {
        error = "no character " + std::to_string(id) + " in content/Art/characters.json";
        return false;
    }
    Look k = lookFrom(*entry);
    Body b = bodyFor(k.shape);
    // Seeded from the id and not from a picture's name, so pictures of one character at different
    // sizes share their random marks.
    Rng rng = Rng::forName("character" + std::to_string(id));
    cairo_save(cr);
    cairo_scale(cr, size / 64.0, size / 64.0);
    std::vector<Part> parts;
    backParts(k, b, parts);
    feet(k, b, parts);
    // The body goes in last so that its fill covers the inner parts of ears, wings and feet. Its
    // path refers to `b`, which is fine here because `b` outlives the list.
    parts.push_back({[&b](cairo_t* x) { blob(x, b); }, k.body});
    drawParts(cr, parts, k.outline);
    // From here the order is the stacking. The inner ears must precede the body's shading, the
    // pattern must follow it, and the face goes over the pattern.
    backDetails(cr, k, b);
    bodyFill(cr, k, b);
    pattern(cr, k, b, rng);
    gloss(cr, b);
    cheeks(cr, k, b);
    eyes(cr, k, b);
    mouth(cr, k, b);
    arms(cr, k, b);
    extrasFront(cr, k, b);
    // Hats come last so that they cover the forehead and the shine.
    topFront(cr, k, b);
    // Undoes the 64-unit scale, so the caller's transform is as it was.
    cairo_restore(cr);
    return true;
}

namespace {

bool drawCharacter(Canvas& c) {
    // paintCharacter takes a single size and scales both axes by it, so width and height must
    // agree.
    if (c.w() != c.h()) return c.fail("characters are square pictures");
    return paintCharacter(c.cr, c.lib, c.num("id"), c.w(), c.error);
}

}  // namespace

// Recipes look characters up by id when they run, so this one entry serves the whole list.
void addCharacterRecipes(std::map<std::string, Recipe>& book) { book["character"] = drawCharacter; }

}  // namespace bake
