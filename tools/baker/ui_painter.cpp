/*
 * Paints the interface pieces: icons, coins, capsules, button bodies and large display text. Icons
 * are described once in iconParts and run twice by drawIcon, with an IconPen that turns the same
 * calls into ink or fill. The other functions stack paint helpers from back to front, so moving a
 * call changes what is hidden. Sizes are mostly fractions of the radius or height, with lower
 * limits that keep lines visible on small pictures. Functions that move the origin save and
 * restore the cairo state, so the caller's transform survives.
 */
#include "tools/baker/ui_painter.h"

#include <cmath>
#include <functional>

#include "tools/baker/paint.h"

namespace bake {

namespace {

// Icons are drawn twice: an ink pass that outlines every part, then a fill pass over it, so parts
// that touch share one outline.
struct IconPen {
    cairo_t* cr;
    // drawIcon makes one pen with true and then one with false; a part must work in both passes.
    bool inkPass;
    Color fill, ink;
    double outline;  // in icon units (the icon box is 100 across)

    // The stroke is centred, so twice the outline leaves one outline width outside once the fill
    // pass has covered the rest.
    void shape(const PathFn& p) const {
        if (inkPass)
            stroke(cr, p, ink, outline * 2);
        else
            fillPath(cr, p, fill);
    }
    // The ink pass widens the line by one outline on each side: width 12 with outline 6.5 is 25
    // wide in ink, then 12 in fill. Round caps carry the ink past the line's ends too; butt caps
    // would leave them without an outline.
    void line(const PathFn& p, double width, bool roundCap = true) const {
        cairo_new_path(cr);
        p(cr);
        cairo_set_line_cap(cr, roundCap ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, inkPass ? width + outline * 2 : width);
        setColor(cr, inkPass ? ink : fill);
        cairo_stroke(cr);
    }
    // Skipped in the ink pass, where the later fill would cover it. Within an icon it must follow
    // the shape it marks.
    void detail(const PathFn& p) const {  // an ink mark on top of the fill
        if (!inkPass) fillPath(cr, p, ink);
    }
};

PathFn rr(double x, double y, double w, double h, double r) {
    // Captures by value, because the returned function runs after these arguments are gone.
    return [=](cairo_t* cr) { roundedRect(cr, x, y, w, h, r); };
}
PathFn poly(std::vector<Pt> pts, double r) {
    return [=](cairo_t* cr) { roundedPolygon(cr, pts, r); };
}

// An equal-sided triangle around (x, y): `s` is the distance from centre to corner, and one corner
// points along `angle`, with 0 to the right.
void arrowHead(const IconPen& pen, double x, double y, double angle, double s) {
    std::vector<Pt> tri;
    for (int k = 0; k < 3; ++k) {
        double a = angle + k * 2 * M_PI / 3;
        tri.push_back({x + s * std::cos(a), y + s * std::sin(a)});
    }
    pen.shape(poly(tri, 3));
}

// Coordinates have their origin at the icon's centre with y down, and the box runs from -50 to 50.
// Within a pass later parts cover earlier ones. An unknown name draws nothing and returns false.
bool iconParts(const IconPen& pen, const Library& lib, const std::string& name) {
    if (name == "play") {
        pen.shape(poly({{-20, -30}, {32, 0}, {-20, 30}}, 7));
    } else if (name == "pause") {
        pen.shape(rr(-26, -30, 18, 60, 6));
        pen.shape(rr(8, -30, 18, 60, 6));
    } else if (name == "retry") {
        // Clockwise from two o'clock round to the top, the head pointing on along the turn.
        const double end = 1.5 * M_PI - 0.3;
        pen.line([end](cairo_t* cr) { cairo_arc(cr, 0, 4, 26, -0.5 * M_PI + 0.9, end); }, 12);
        // The arc ends at about (-7.7, -20.8). Moving the head 7 to the right puts its centre near
        // x = -0.7, so it covers the line's end and points on to the right.
        arrowHead(pen, 26 * std::cos(end) + 7, 4 + 26 * std::sin(end), 0, 20);
    } else if (name == "home") {
        pen.shape(poly({{-36, -2}, {0, -34}, {36, -2}}, 6));
        pen.shape(rr(-25, -8, 50, 40, 6));
        pen.detail(rr(-8, 10, 16, 22, 4));
    } else if (name == "next" || name == "back") {
        // Mirrors the arrow: the tip at x = 34 moves to -34 for "back".
        double s = name == "next" ? 1 : -1;
        pen.shape(poly({{-30 * s, -11},
                        {4 * s, -11},
                        {4 * s, -28},
                        {34 * s, 0},
                        {4 * s, 28},
                        {4 * s, 11},
                        {-30 * s, 11}},
                       5));
    } else if (name == "share") {
        pen.line(
            [](cairo_t* cr) {
                cairo_move_to(cr, 20, -22);
                cairo_line_to(cr, -18, 0);
                cairo_line_to(cr, 20, 22);
            },
            8);
        // The bindings are copied into new variables because C++17 lambdas cannot capture
        // structured bindings directly.
        for (auto [x, y] : {std::pair{20.0, -22.0}, {-18.0, 0.0}, {20.0, 22.0}})
            pen.shape([x = x, y = y](cairo_t* cr) { circle(cr, x, y, 12); });
    } else if (name == "ranking") {
        pen.shape([](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -24, -30);
            cairo_line_to(cr, 24, -30);
            cairo_curve_to(cr, 24, 0, 14, 10, 0, 10);
            cairo_curve_to(cr, -14, 10, -24, 0, -24, -30);
            cairo_close_path(cr);
        });
        pen.line(
            [](cairo_t* cr) {
                // A new sub-path before each handle keeps cairo from joining the two arcs with a
                // straight line. The left arc runs forward and the right one backward, so both
                // bulge away from the cup.
                cairo_new_sub_path(cr);
                cairo_arc(cr, -24, -16, 10, M_PI * 0.5, M_PI * 1.5);
                cairo_new_sub_path(cr);
                cairo_arc_negative(cr, 24, -16, 10, M_PI * 0.5, -M_PI * 0.5);
            },
            6);
        pen.shape(rr(-6, 6, 12, 16, 2));
        pen.shape(rr(-20, 20, 40, 11, 4));
        pen.detail([](cairo_t* cr) { star(cr, 0, -12, 9, 4); });
    } else if (name == "gacha") {
        pen.shape([](cairo_t* cr) { circle(cr, 0, 0, 30); });
        pen.detail([](cairo_t* cr) { cairo_rectangle(cr, -30, -3, 60, 6); });
        pen.detail([](cairo_t* cr) { circle(cr, 0, 0, 8); });
        // Puts a fill-coloured dot on the ink disc, leaving a ring. Neither shape() nor line() is
        // needed, as the dot has no outline.
        if (!pen.inkPass)
            fillPath(
                pen.cr, [](cairo_t* cr) { circle(cr, 0, 0, 4.5); }, pen.fill);
    } else if (name == "collection") {
        // The remainder gives the column and the quotient the row, so i = 3 lands at (2, 2). Tiles
        // are 4 apart, less than two outlines, so the ink between them runs together.
        for (int i = 0; i < 4; ++i) pen.shape(rr(-30 + (i % 2) * 32, -30 + (i / 2) * 32, 28, 28, 7));
        pen.detail([](cairo_t* cr) { star(cr, -16, -16, 8, 3.5); });
    } else if (name == "grid") {
        // Same scheme with three columns: i = 5 is column 2, row 1, at (13, -9).
        for (int i = 0; i < 9; ++i) pen.shape(rr(-31 + (i % 3) * 22, -31 + (i / 3) * 22, 18, 18, 4));
    } else if (name == "sound_on" || name == "sound_off") {
        pen.shape(poly({{-34, -12}, {-20, -12}, {-2, -28}, {-2, 28}, {-20, 12}, {-34, 12}}, 4));
        if (name == "sound_on") {
            pen.line([](cairo_t* cr) { cairo_arc(cr, -4, 0, 16, -0.8, 0.8); }, 7);
            pen.line([](cairo_t* cr) { cairo_arc(cr, -4, 0, 30, -0.8, 0.8); }, 7);
        } else {
            pen.line(
                [](cairo_t* cr) {
                    cairo_move_to(cr, 10, -13);
                    cairo_line_to(cr, 34, 13);
                    cairo_move_to(cr, 34, -13);
                    cairo_line_to(cr, 10, 13);
                },
                8);
        }
    } else if (name == "help" || name == "exclaim") {
        // TextPainter draws outline and fill in one call, so a single pass is enough. The outline
        // is doubled to match shape(). lib.text must point to an opened painter.
        if (!pen.inkPass) {
            TextStyle st;
            st.fill = pen.fill;
            st.outline = pen.ink;
            st.outlineWidth = pen.outline * 2;
            st.size = 86;
            // The default padding would be 13 / 2 + 1 = 7.5 a side, and 86 + 15 = 101 is over the
            // box height of 100, so the mark would be shrunk. Zero keeps it at full size.
            st.fitPad = 0;
            lib.text->draw(pen.cr, "en", name == "help" ? "?" : "!", -50, -52, 100, 100, st);
        }
    } else if (name == "close") {
        pen.line(
            [](cairo_t* cr) {
                cairo_move_to(cr, -22, -22);
                cairo_line_to(cr, 22, 22);
                cairo_move_to(cr, 22, -22);
                cairo_line_to(cr, -22, 22);
            },
            14);
    } else if (name == "video") {
        pen.shape(rr(-36, -22, 50, 44, 9));
        pen.shape(poly({{10, -4}, {36, -20}, {36, 20}, {10, 4}}, 4));
        pen.detail(poly({{-18, -11}, {0, 0}, {-18, 11}}, 2));
    } else if (name == "lock") {
        pen.line(
            [](cairo_t* cr) {
                cairo_move_to(cr, -16, -4);
                // Cairo links the current point to the start of the arc, which draws the left leg.
                // From pi to 2 pi the arc passes over the top, as y points down.
                cairo_arc(cr, 0, -14, 16, M_PI, 2 * M_PI);
                cairo_line_to(cr, 16, -4);
            },
            9);
        // Comes after the shackle so that the body covers the ends of its legs.
        pen.shape(rr(-28, -6, 56, 40, 9));
        pen.detail([](cairo_t* cr) {
            circle(cr, 0, 8, 6);
            roundedRect(cr, -3, 8, 6, 14, 2);
        });
    } else if (name == "star") {
        pen.shape([](cairo_t* cr) { star(cr, 0, 3, 38, 17); });
    } else if (name == "check") {
        pen.line(
            [](cairo_t* cr) {
                cairo_move_to(cr, -26, 2);
                cairo_line_to(cr, -8, 20);
                cairo_line_to(cr, 26, -18);
            },
            14);
    } else if (name == "more") {
        for (int i = 0; i < 4; ++i)
            pen.shape([i](cairo_t* cr) { circle(cr, -15 + (i % 2) * 30, -15 + (i / 2) * 30, 11); });
    } else if (name == "gift") {
        pen.shape(rr(-30, -8, 60, 40, 5));
        pen.shape(rr(-34, -20, 68, 16, 5));
        pen.line(
            [](cairo_t* cr) {
                cairo_move_to(cr, 0, -20);
                cairo_curve_to(cr, -6, -38, -24, -36, -14, -22);
                cairo_move_to(cr, 0, -20);
                cairo_curve_to(cr, 6, -38, 24, -36, 14, -22);
            },
            6);
        // The ribbon runs from the lid's top at -20 to the box's bottom at 32, across both parts.
        pen.detail([](cairo_t* cr) { cairo_rectangle(cr, -4, -20, 8, 52); });
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool drawIcon(cairo_t* cr, const Library& lib, const std::string& name, double cx, double cy, double size,
              const Color& fill, const Color& ink) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // One icon unit becomes size / 100 pixels, so the outline scales too: 6.5 units are 3.25
    // pixels at size 50.
    cairo_scale(cr, size / 100, size / 100);
    bool ok = true;
    // Ink must come first, or it would cover the fills. The call stands before `&& ok` so that the
    // second pass runs whatever the first returned.
    for (bool inkPass : {true, false}) ok = iconParts(IconPen{cr, inkPass, fill, ink, 6.5}, lib, name) && ok;
    cairo_restore(cr);
    return ok;
}

// Builds the coin from the back: a dark disc set slightly lower as its edge, the shaded face, an
// inner ring, a star and a glint. The edge reaches r * 1.12 below the centre, so the coin needs
// more room there than its radius.
void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    Color coin = Color::hex("#FFC933"), rim = coin.darker(0.45);
    PathFn disc = [=](cairo_t* k) { circle(k, cx, cy, r); };
    fillPath(
        cr, [=](cairo_t* k) { circle(k, cx, cy + r * 0.12, r); }, rim);
    fillGradient(cr, disc, coin.lighter(0.4), coin.darker(0.05), cy - r, cy + r);
    // The lower limit takes over on small coins: r = 10 gives 1.5 instead of 1.2, while r = 50
    // gives 6.
    innerStroke(cr, disc, rim, std::max(1.5, r * 0.12));
    cairo_new_path(cr);
    circle(cr, cx, cy, r * 0.72);
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    setColor(cr, rim.withAlpha(0.5));
    cairo_stroke(cr);
    cairo_new_path(cr);
    star(cr, cx, cy + r * 0.03, r * 0.46, r * 0.2);
    setColor(cr, coin.lighter(0.65));
    // Keeps the star's path so that the stroke below can outline it without building it again.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, r * 0.07));
    setColor(cr, rim);
    cairo_stroke(cr);
    fillPath(cr, [=](cairo_t* k) { star(k, cx + r * 0.62, cy - r * 0.6, r * 0.26, r * 0.07, 4); },
             {1, 1, 1, 0.95});
}

void drawCapsule(cairo_t* cr, double cx, double cy, double r, const Color& top, double angle) {
    cairo_save(cr);
    // After the move and turn the ball's centre is (0, 0) and its seam lies on local y = 0, so the
    // parts below ignore `angle`. The shading and glint turn with the ball.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double line = std::max(2.0, r * 0.08);
    PathFn ball = [=](cairo_t* k) { circle(k, 0, 0, r); };
    fillPath(cr, ball, Color::hex("#FDFBF7"));
    // Inside the clip plain rectangles take the ball's round edge. The coloured half, lower shade,
    // seam and glint follow in that order, so the seam covers the join at y = 0.
    clipped(cr, ball, [&] {
        fillGradient(
            cr, [=](cairo_t* k) { cairo_rectangle(k, -r, -r, 2 * r, r); }, top.lighter(0.3), top, -r, 0);
        fillPath(
            cr, [=](cairo_t* k) { cairo_rectangle(k, -r, r * 0.35, 2 * r, r); }, Color::hex("#E6E0D6"));
        fillPath(
            cr, [=](cairo_t* k) { cairo_rectangle(k, -r, -line * 0.6, 2 * r, line * 1.2); },
            top.darker(0.45));
        fillPath(cr, [=](cairo_t* k) { ellipse(k, -r * 0.38, -r * 0.55, r * 0.28, r * 0.16); },
                 {1, 1, 1, 0.85});
    });
    // Drawn after the clipped parts so that the rim lies over the ends of the seam.
    innerStroke(cr, ball, top.darker(0.55).mix(kUiInk, 0.4), line);
    cairo_restore(cr);
}

// Draws a raised button filling the box, without a label. Returns the y of the face's centre,
// which lies half a lip above the centre of the box, so that a caller can place content on the
// face.
double drawButtonBase(cairo_t* cr, double x, double y, double w, double h, const Color& color, bool round) {
    const double lip = std::max(4.0, h * 0.06), line = kUiLine;
    // Leaves room for the lip and for half an outline at top and bottom, so the lowest ink ends at
    // y + h. With h = 100 the lip is 6 and the face is 94 minus the line.
    const double fh = h - lip - line;  // face height
    const double fx = x + line / 2, fy = y + line / 2, fw = w - line;
    // Gives the face outline moved down by `dy`, so face and lip share one shape. The inner
    // functions capture by value because they outlive this call.
    auto facePath = [=](double dy) -> PathFn {
        if (round) return [=](cairo_t* k) { ellipse(k, fx + fw / 2, fy + fh / 2 + dy, fw / 2, fh / 2); };
        return [=](cairo_t* k) { roundedRect(k, fx, fy + dy, fw, fh, std::min(fh / 2, 30.0)); };
    };
    PathFn face = facePath(0), lipPath = facePath(lip);
    // The lip is finished before the face is drawn over it, which leaves just its lower edge
    // showing.
    stroke(cr, lipPath, kUiInk, line);
    fillPath(cr, lipPath, color.darker(0.32));
    stroke(cr, face, kUiInk, line);
    fillGradient(cr, face, color.lighter(0.22), color.darker(0.04), fy, fy + fh);
    // A positive move lights the top edge and a negative one shades the bottom. Both come after
    // the gradient, which would hide them.
    edgeBand(cr, face, 0, fh * 0.1, Color{1, 1, 1, 0.35});
    edgeBand(cr, face, 0, -fh * 0.08, color.darker(0.4).withAlpha(0.25));
    clipped(cr, face, [&] {
        // On a rectangular button the gloss sits 12 % in from the left, at most 40 pixels: a face
        // 200 wide gives 24, one 500 wide gives 40.
        double gx = fx + (round ? fw * 0.28 : std::min(fw * 0.12, 40.0)), gy = fy + fh * 0.24;
        fillPath(cr, [=](cairo_t* k) { ellipse(k, gx, gy, round ? fw * 0.13 : 14, fh * 0.07); },
                 {1, 1, 1, 0.75});
    });
    return fy + fh / 2;
}

// Draws the text twice in the same place: a thick ink version with a shadow, then the coloured
// version with a thinner rim on top. lib.text must be an opened painter.
void drawDisplayText(cairo_t* cr, const Library& lib, const std::string& lang, const std::string& text,
                     double x, double y, double w, double h, const Color& fill, const Color& rim,
                     double size) {
    // For size 40 the ink outline is 8, of which 4 show outside the letters, and the padding is 6.
    // Below size 30 the outline stays at 6.
    double outer = std::max(6.0, size * 0.2);
    TextStyle back;
    back.size = size;
    back.fitPad = outer / 2 + 2;
    back.fill = kUiInk;
    back.outline = kUiInk;
    back.outlineWidth = outer;
    back.shadow = kUiInk.withAlpha(0.35);
    back.shadowDy = size * 0.07;
    lib.text->draw(cr, lang, text, x, y, w, h, back);
    // Copying keeps size, padding and shadowDy the same, and these decide the shrinking and the
    // baseline. If they differed, the two layers would not line up.
    TextStyle front = back;
    front.fill = fill;
    front.outline = rim;
    // For an ink outline of 8 the rim is 3.6 wide, so 1.8 show around the letters and 2.2 of ink
    // remain beyond it.
    front.outlineWidth = outer * 0.45;
    // A clear colour turns the shadow off while shadowDy still counts in the layout. Setting
    // shadowDy to 0 instead would shift this layer against the one below.
    front.shadow = {0, 0, 0, 0};
    lib.text->draw(cr, lang, text, x, y, w, h, front);
}

}  // namespace bake
