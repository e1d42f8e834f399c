/*
 * Draws the interface's pictures, from buttons, tabs and panels to badges, the logo and the
 * application icon. Each recipe reads its arguments from the Canvas, paints onto the canvas's
 * cairo context and returns true, or hands back the result of c.fail with a message.
 * addInterfaceRecipes puts them into the book under the names by which they are looked up.
 * Outlines are mostly held as PathFn functions, so that one shape can be stroked, filled and
 * highlighted in turn; where the stroke comes first, the fill covers its inner half. Random
 * variation starts from fixed seeds, so a picture repeats from run to run.
 */
#include <cmath>

#include "tools/baker/paint.h"
#include "tools/baker/recipe_book.h"
#include "tools/baker/ui_painter.h"

namespace bake {

namespace {

// The icon is centred on the height drawButtonBase returns, not on the middle of the canvas. Its
// size follows the shorter side: a 100 x 120 canvas gives 52 at the default scale.
bool iconButton(Canvas& c) {
    Color col = c.colorArg("color", "green");
    double mid = drawButtonBase(c.cr, 0, 0, c.w(), c.h(), col, true);
    double size = std::min(c.w(), c.h()) * c.args().value("iconScale", 0.52);
    if (!drawIcon(c.cr, c.lib, c.str("icon"), c.w() / 2, mid, size))
        return c.fail("unknown icon '" + c.str("icon") + "'");
    return true;
}

// Text and icon share the space between side margins of 18 pixels, and the text takes what the
// icon leaves.
bool textButton(Canvas& c) {
    Color col = c.colorArg("color", "green");
    double mid = drawButtonBase(c.cr, 0, 0, c.w(), c.h(), col, false);
    double faceH = c.h() * 0.8;
    double x = 18, w = c.w() - 36;
    std::string icon = c.str("icon");
    if (!icon.empty()) {
        // What x gains, w loses, so the right margin stays put. At a height of 100, faceH is 80
        // and the icon 49.6: it spans 24 to 73.6 and the text starts at 75.6.
        double s = faceH * 0.62;
        if (!drawIcon(c.cr, c.lib, icon, x + s / 2 + 6, mid, s)) return c.fail("unknown icon '" + icon + "'");
        x += s + 8;
        w -= s + 8;
    }
    // The box starts 0.42 of the face above `mid` and is 0.84 high, which centres the text on
    // `mid`.
    drawDisplayText(c.cr, c.lib, c.str("lang", "en"), c.words(), x, mid - faceH * 0.42, w, faceH * 0.84,
                    {1, 1, 1, 1}, col.darker(0.35), c.args().value("textSize", faceH * 0.5));
    return true;
}

// The "color" argument counts only while the tab is on; an inactive tab takes the library's
// "tabOff" colour.
bool tab(Canvas& c) {
    bool on = c.args().value("on", false);
    Color col = on ? c.colorArg("color", "orange") : c.named("tabOff");
    cairo_t* cr = c.cr;
    const double line = kUiLine;
    // Only the top corners round: the tab sits on its content below.
    PathFn top = [&](cairo_t* k) {
        // The path ends 20 pixels below the canvas, so the bottom edge and its outline fall
        // outside the picture and the tab stays open towards its content. The other sides are
        // inset by half a line to keep the full outline inside.
        double r = 18, x0 = line / 2, y0 = line / 2, x1 = c.w() - line / 2, y1 = c.h() + 20;
        cairo_new_sub_path(k);
        cairo_move_to(k, x0, y1);
        cairo_line_to(k, x0, y0 + r);
        cairo_arc(k, x0 + r, y0 + r, r, M_PI, 1.5 * M_PI);
        cairo_line_to(k, x1 - r, y0);
        cairo_arc(k, x1 - r, y0 + r, r, 1.5 * M_PI, 2 * M_PI);
        cairo_line_to(k, x1, y1);
        cairo_close_path(k);
    };
    fillGradient(cr, top, col.lighter(0.2), col, 0, c.h());
    edgeBand(cr, top, 0, 5, Color{1, 1, 1, 0.3});
    stroke(cr, top, kUiInk, line);
    drawDisplayText(cr, c.lib, c.str("lang", "en"), c.words(), 12, 4, c.w() - 24, c.h() - 8,
                    on ? Color{1, 1, 1, 1} : Color::hex("#F4EEE6"), col.darker(0.35), c.h() * 0.46);
    return true;
}

// Style "hud" is a one-layer pill and returns early; any other style gets the two-layer panel with
// its seam.
bool panel(Canvas& c) {
    cairo_t* cr = c.cr;
    std::string style = c.str("style", "popup");
    const double line = kUiLine, w = c.w(), h = c.h();
    if (style == "hud") {
        PathFn p = [&](cairo_t* k) {
            // A radius of half the height turns the short ends into half circles.
            roundedRect(k, line / 2, line / 2, w - line, h - line, (h - line) / 2);
        };
        // The default is a translucent white given as a Color, so the argument is looked for first
        // and colorArg is used only when it is there.
        fillPath(cr, p, c.args().contains("color") ? c.colorArg("color", "") : Color{1, 1, 1, 0.88});
        edgeBand(cr, p, 0, -4, Color::hex("#D9CBB8").withAlpha(0.7));
        stroke(cr, p, kUiInk, line);
        return true;
    }
    Color fill = c.colorArg("color", "panel"), edge = c.named("panelLine");
    // The corner radius shrinks on low panels: a height of 100 gives 25, and from 128 upwards it
    // stays at 32.
    double r = std::min(32.0, h / 4), lip = 8;
    // Both layers have the same size and differ only by the 8-pixel shift, so a strip of `back`
    // shows beneath `face` as the panel's thickness.
    PathFn back = [&](cairo_t* k) { roundedRect(k, line / 2, line / 2 + lip, w - line, h - line - lip, r); };
    PathFn face = [&](cairo_t* k) { roundedRect(k, line / 2, line / 2, w - line, h - line - lip, r); };
    // The order matters: `back` is finished before `face` is begun, so the outline and fill of the
    // face cover all of it but the lower lip.
    stroke(cr, back, kUiInk, line);
    fillPath(cr, back, edge);
    stroke(cr, face, kUiInk, line);
    fillPath(cr, face, fill);
    edgeBand(cr, face, 0, -7, edge.withAlpha(0.35));
    // A stitched seam inside the edge: a soft, hand-made touch.
    cairo_new_path(cr);
    roundedRect(cr, 14, 14, w - 28, h - 28 - lip, std::max(4.0, r - 10));
    // Round caps add half the line width at both ends of a dash, so the 10 on, 8 off pattern shows
    // as stitches of 13 with gaps of 5.
    double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, edge.withAlpha(0.8));
    cairo_stroke(cr);
    // The dash pattern stays in the context, so it is cleared to keep later strokes solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    return true;
}

bool solid(Canvas& c) {
    setColor(c.cr, c.colorArg("color", "#FFFFFF"));
    cairo_paint(c.cr);
    return true;
}

bool ribbon(Canvas& c) {
    cairo_t* cr = c.cr;
    Color col = c.colorArg("color", "red");
    const double w = c.w(), h = c.h(), line = kUiLine;
    // The band runs from `tail` to w - tail while the tails reach 1.6 * tail inwards, so they
    // overlap beneath it. At a width of 400, tail is 52: the band starts at 52 and the left tail
    // ends at 83.2.
    const double tail = w * 0.13, bandTop = h * 0.08, bandBottom = h * 0.76;
    PathFn leftTail = [&](cairo_t* k) {
        roundedPolygon(k,
                       {{tail * 0.9, h * 0.3},
                        {tail * 1.6, h * 0.3},
                        {tail * 1.6, h - line},
                        {line, h - line},
                        {tail * 0.7, h * 0.62},
                        {line, h * 0.3}},
                       3);
    };
    PathFn rightTail = [&](cairo_t* k) {
        roundedPolygon(k,
                       {{w - tail * 1.6, h * 0.3},
                        {w - line, h * 0.3},
                        {w - tail * 0.7, h * 0.62},
                        {w - line, h - line},
                        {w - tail * 1.6, h - line}},
                       3);
    };
    PathFn band = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, tail, bandTop + 8);
        // The ends lie 8 below bandTop and the control points 4 above it, which bows the edge
        // gently: its middle comes to bandTop - 1. The lower edge follows the same curve.
        cairo_curve_to(k, w * 0.35, bandTop - 4, w * 0.65, bandTop - 4, w - tail, bandTop + 8);
        cairo_line_to(k, w - tail, bandBottom + 8);
        cairo_curve_to(k, w * 0.65, bandBottom - 4, w * 0.35, bandBottom - 4, tail, bandBottom + 8);
        cairo_close_path(k);
    };
    // Tails go first so that the band covers their inner ends. Stroking at twice the line width
    // and filling afterwards leaves one full line visible outside the shape.
    for (const PathFn* p : {&leftTail, &rightTail}) {
        stroke(cr, *p, kUiInk, line * 2);
        fillPath(cr, *p, col.darker(0.28));
    }
    stroke(cr, band, kUiInk, line * 2);
    fillGradient(cr, band, col.lighter(0.18), col.darker(0.05), bandTop, bandBottom);
    edgeBand(cr, band, 0, 6, Color{1, 1, 1, 0.3});
    drawDisplayText(cr, c.lib, c.str("lang", "en"), c.words(), tail + 12, bandTop + 2, w - 2 * tail - 24,
                    bandBottom - bandTop + 4, {1, 1, 1, 1}, col.darker(0.4), (bandBottom - bandTop) * 0.62);
    return true;
}

// The places are fractions of the canvas, near its corners, so the stars keep clear of the middle
// at any size; only their radius, from 8 to 13, varies with the seed.
void sparkles(cairo_t* cr, double w, double h, unsigned seed) {
    Rng rng(seed);
    const double spots[][2] = {{0.06, 0.2}, {0.95, 0.25}, {0.12, 0.85}, {0.9, 0.82}};
    for (const auto& s : spots) {
        double r = rng.uniform(8, 13);
        fillPath(
            cr, [=](cairo_t* k) { star(k, s[0] * w, s[1] * h, r, r * 0.28, 4); }, Color::hex("#FFF3A6"));
    }
}

bool displayText(Canvas& c) {
    Color fill = c.colorArg("fill", "#FFFFFF"), rim = c.colorArg("rim", "orange");
    // Sparkles need room at the sides, so the text box narrows: on a 300-pixel canvas it is 248
    // wide instead of 288. The stars are drawn first and the text lies over them.
    double pad = c.args().value("sparkles", false) ? 26 : 6;
    if (c.args().value("sparkles", false)) sparkles(c.cr, c.w(), c.h(), 5);
    drawDisplayText(c.cr, c.lib, c.str("lang", "en"), c.words(), pad, 4, c.w() - 2 * pad, c.h() - 8, fill,
                    rim, c.args().value("textSize", c.h() * 0.6));
    return true;
}

// Light text gets an ink outline and a soft shadow to stand out from whatever is behind it. Any
// style other than "light" is drawn as plain ink.
bool caption(Canvas& c) {
    bool light = c.str("style", "dark") == "light";
    TextStyle st;
    st.size = c.args().value("textSize", 36.0);
    if (light) {
        st.fill = {1, 1, 1, 1};
        st.outline = kUiInk;
        st.outlineWidth = 7;
        st.shadow = kUiInk.withAlpha(0.3);
        st.shadowDy = 3;
    } else {
        st.fill = kUiInk;
    }
    c.lib.text->draw(c.cr, c.str("lang", "en"), c.words(), 4, 4, c.w() - 8, c.h() - 8, st);
    return true;
}

// Each kind is a complete drawing with its own return. "dot" and "capsule" show an exclamation
// icon and ignore the words; "burst", the default, and "pill" write them.
bool badge(Canvas& c) {
    cairo_t* cr = c.cr;
    std::string kind = c.str("kind", "burst");
    const double w = c.w(), h = c.h(), cx = w / 2, cy = h / 2;
    Color col = c.colorArg("color", "red");
    if (kind == "dot") {
        PathFn d = [=](cairo_t* k) { circle(k, cx, cy, std::min(w, h) / 2 - 3); };
        fillGradient(cr, d, col.lighter(0.2), col.darker(0.05), 0, h);
        innerStroke(cr, d, kUiInk, 3);
        drawIcon(cr, c.lib, "exclaim", cx, cy, std::min(w, h) * 0.62);
        return true;
    }
    if (kind == "capsule") {
        // The capsule sits left of and below the centre to leave the upper right corner to the
        // alert dot; the dot and its icon share the centre 0.78 w, 0.24 h.
        drawCapsule(cr, cx - w * 0.08, cy + h * 0.05, std::min(w, h) * 0.36, c.named("red"), -0.3);
        PathFn d = [=](cairo_t* k) { circle(k, w * 0.78, h * 0.24, w * 0.2); };
        fillPath(cr, d, c.named("red"));
        innerStroke(cr, d, kUiInk, 2.5);
        drawIcon(cr, c.lib, "exclaim", w * 0.78, h * 0.24, w * 0.26);
        return true;
    }
    if (kind == "burst") {
        std::vector<Pt> pts;
        int n = 16;
        // Walks once around in 32 steps of 11.25 degrees, swapping between tip and notch. On a
        // canvas 200 wide the tips lie 96 pixels from the centre horizontally and the notches 80.
        for (int i = 0; i < 2 * n; ++i) {
            double a = i * M_PI / n, r = i % 2 ? 0.4 : 0.48;
            pts.push_back({cx + r * w * std::cos(a), cy + r * h * 0.98 * std::sin(a)});
        }
        PathFn b = [pts](cairo_t* k) { roundedPolygon(k, pts, 4); };
        stroke(cr, b, kUiInk, kUiLine * 2);
        fillGradient(cr, b, col.lighter(0.25), col.darker(0.05), 0, h);
        edgeBand(cr, b, 0, 5, Color{1, 1, 1, 0.3});
        drawDisplayText(cr, c.lib, c.str("lang", "en"), c.words(), w * 0.12, h * 0.18, w * 0.76, h * 0.64,
                        Color::hex("#FFF6C2"), col.darker(0.4), h * 0.4);
        return true;
    }
    if (kind == "pill") {
        // The inset of 2 is half of the 4-pixel outline, which therefore just fits on the canvas.
        PathFn p = [=](cairo_t* k) { roundedRect(k, 2, 2, w - 4, h - 4, (h - 4) / 2); };
        stroke(cr, p, kUiInk, 4);
        fillGradient(cr, p, col.lighter(0.2), col, 0, h);
        drawDisplayText(cr, c.lib, c.str("lang", "en"), c.words(), 6, 2, w - 12, h - 4, {1, 1, 1, 1},
                        col.darker(0.4), h * 0.56);
        return true;
    }
    return c.fail("unknown badge kind '" + kind + "'");
}

bool coinIcon(Canvas& c) {
    // The coin sits 5 % of the height above the middle: on a 100 x 100 canvas its centre is at y
    // 45 and its radius 42.
    drawCoin(c.cr, c.w() / 2, c.h() / 2 - c.h() * 0.05, std::min(c.w(), c.h()) * 0.42);
    return true;
}

bool priceTag(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w(), h = c.h();
    PathFn p = [=](cairo_t* k) { roundedRect(k, 2, 2, w - 4, h - 4, (h - 4) / 2); };
    fillPath(cr, p, Color{1, 1, 1, 0.95});
    innerStroke(cr, p, kUiInk, 3);
    // The coin stays within the square at the left end and the text begins at x = h. With a height
    // of 50 the coin spans 11.5 to 43.5 and the text starts at 50.
    drawCoin(cr, h * 0.55, h / 2, h * 0.32);
    TextStyle st;
    st.fill = kUiInk;
    st.size = h * 0.62;
    c.lib.text->draw(cr, "en", c.words(), h, 0, w - h - 6, h, st);
    return true;
}

bool hand(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    // The coordinates below are in a 100 x 120 grid, so a canvas of other proportions stretches
    // the hand.
    cairo_scale(cr, c.w() / 100.0, c.h() / 120.0);
    Color skin = Color::hex("#FFFFFF"), line = kUiInk;
    // A gloved hand pointing up, fingertip at the top centre: the spot a tap mark is placed on.
    PathFn finger = [](cairo_t* k) { roundedRect(k, 38, 4, 22, 62, 11); };
    PathFn palm = [](cairo_t* k) { roundedRect(k, 26, 46, 56, 52, 20); };
    // Restoring the context undoes the rotation but not the path, which cairo keeps outside the
    // saved state; the turned thumb is therefore still there for the caller to stroke or fill.
    PathFn thumb = [](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, 26, 66);
        cairo_rotate(k, -0.7);
        roundedRect(k, -9, -22, 18, 34, 9);
        cairo_restore(k);
    };
    PathFn cuff = [](cairo_t* k) { roundedRect(k, 30, 94, 48, 20, 6); };
    // All outlines come before any fill. The fills then hide the lines where the parts overlap,
    // and thumb, finger and palm read as one hand with a single contour.
    for (const PathFn* p : {&thumb, &finger, &palm, &cuff}) stroke(cr, *p, line, 9);
    fillPath(cr, thumb, skin);
    fillPath(cr, finger, skin);
    fillPath(cr, palm, skin);
    fillPath(cr, cuff, Color::hex("#FF8FB1"));
    for (double x : {58.0, 70.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 50);
        cairo_line_to(cr, x, 62);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, line.withAlpha(0.5));
        cairo_stroke(cr);
    }
    fillPath(
        cr, [](cairo_t* k) { ellipse(k, 45, 18, 3, 7); }, Color::hex("#E8EEF5"));
    cairo_restore(cr);
    return true;
}

bool tapMark(Canvas& c) {
    cairo_t* cr = c.cr;
    // Only frame 2 is the wide one; any other number gives the small ring.
    bool big = c.num("frame", 1) == 2;
    const double cx = c.w() / 2, cy = c.h() / 2, s = std::min(c.w(), c.h()) / 2;
    double r = s * (big ? 0.5 : 0.34);
    Color ring = Color::hex("#FFE066");
    // The whole mark is drawn in ink first and then again in yellow with thinner lines, which
    // leaves an ink rim of 3.5 pixels around ring and rays alike. Finishing ring and ray pairs one
    // by one would let later ink cover earlier yellow.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        circle(cr, cx, cy, r);
        cairo_set_line_width(cr, pass == 0 ? 13 : 6);
        setColor(cr, pass == 0 ? kUiInk : ring);
        cairo_stroke(cr);
        for (int i = 0; i < 8; ++i) {
            // Rays start at 22.5 degrees and follow every 45. On a 200-pixel canvas they run from
            // 44 to 62 pixels out in the small frame and from 60 to 90 in the large one.
            double a = i * M_PI / 4 + M_PI / 8, r0 = r + 10, r1 = r0 + s * (big ? 0.3 : 0.18);
            cairo_new_path(cr);
            cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, pass == 0 ? 12 : 5);
            setColor(cr, pass == 0 ? kUiInk : ring);
            cairo_stroke(cr);
        }
    }
    fillPath(
        cr, [=](cairo_t* k) { circle(k, cx, cy, r * 0.45); }, Color{1, 1, 1, big ? 0.5 : 0.8});
    return true;
}

bool logo(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string lang = c.str("lang", "en");
    // The presence of "phrase" decides on the subtitle, and with it whether 70 pixels at the
    // bottom are kept free of the letters.
    const bool subtitle = c.args().contains("phrase");
    const double w = c.w(), h = c.h();
    const char* rows[] = {"Stack", "Tumble"};
    const char* colors[] = {"#FF6F91", "#FFC93C", "#35C9A0", "#6EC6FF", "#9B6BDE", "#FF9F45"};
    // The longer word takes 6 * 1.04 = 6.24 tiles, so dividing by 6.4 leaves a little room for the
    // tilt. At 680 x 450 without a subtitle the width allows 100 and the height 200, so the tile
    // is 100.
    double tile = std::min((w - 40) / 6.4, (h - (subtitle ? 70 : 20)) / 2.15);
    double top = subtitle ? (h - 70 - tile * 2.1) / 2 + 4 : (h - tile * 2.1) / 2;
    int colorIndex = 0;
    Rng rng(31);
    for (int row = 0; row < 2; ++row) {
        std::string word = rows[row];
        double rowW = word.size() * tile * 1.04;
        double x0 = (w - rowW) / 2, y = top + row * tile * 1.08;
        for (size_t i = 0; i < word.size(); ++i) {
            // Letters step 3 pixels up and down in turn; with a random tilt of up to 0.09 radians,
            // about 5 degrees, they look loosely stacked.
            double cx = x0 + (i + 0.5) * tile * 1.04, cy = y + tile / 2 + (i % 2 ? 3 : -3);
            double angle = rng.uniform(-0.09, 0.09);
            // The index runs on from one row to the next: the first word uses five colours, the
            // second begins with the sixth and then starts over.
            Color col = Color::hex(colors[colorIndex++ % 6]);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, angle);
            double s = tile * 0.94;
            PathFn face = [=](cairo_t* k) { roundedRect(k, -s / 2, -s / 2, s, s, s * 0.2); };
            PathFn lip = [=](cairo_t* k) { roundedRect(k, -s / 2, -s / 2 + 6, s, s, s * 0.2); };
            stroke(cr, lip, kUiInk, kUiLine * 2);
            fillPath(cr, lip, col.darker(0.3));
            stroke(cr, face, kUiInk, kUiLine * 2);
            fillGradient(cr, face, col.lighter(0.25), col, -s / 2, s / 2);
            edgeBand(cr, face, 0, 6, Color{1, 1, 1, 0.35});
            fillPath(cr, [=](cairo_t* k) { ellipse(k, -s * 0.26, -s * 0.3, s * 0.14, s * 0.06); },
                     {1, 1, 1, 0.8});
            drawDisplayText(cr, c.lib, "en", std::string(1, word[i]), -s / 2, -s / 2 - 2, s, s, {1, 1, 1, 1},
                            col.darker(0.4), s * 0.78);
            cairo_restore(cr);
        }
    }
    if (subtitle)
        drawDisplayText(cr, c.lib, lang, c.words(), 30, h - 72, w - 60, 66, Color::hex("#FFF6C2"),
                        c.named("orange"), 44);
    return true;
}

bool stageTile(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string state = c.str("state", "open");
    const int n = c.num("n", 0);
    // A state other than "lock" or "clear" falls through to orange, the look of an open stage.
    Color col = state == "lock" ? c.named("grey") : state == "clear" ? c.named("green") : c.named("orange");
    double mid = drawButtonBase(cr, 0, 0, c.w(), c.h(), col, false);
    double faceH = c.h() * 0.86;
    if (state == "lock") {
        // Zero means no number. Without one the lock is larger and centred; with one it shrinks
        // from 0.56 to 0.42 of the face and moves down 8 pixels to make room for the number above
        // it.
        drawIcon(cr, c.lib, "lock", c.w() / 2, mid + (n ? 8 : 0), faceH * (n ? 0.42 : 0.56));
        if (n) {
            TextStyle st;
            st.fill = {1, 1, 1, 1};
            st.outline = kUiInk;
            st.outlineWidth = 5;
            st.size = faceH * 0.26;
            c.lib.text->draw(cr, "en", std::to_string(n), 0, mid - faceH * 0.47, c.w(), faceH * 0.32, st);
        }
        return true;
    }
    if (n)
        drawDisplayText(cr, c.lib, "en", std::to_string(n), 8, mid - faceH * 0.4, c.w() - 16, faceH * 0.8,
                        {1, 1, 1, 1}, col.darker(0.4), faceH * 0.56);
    if (state == "clear") {
        // The star's centre is placed from its radius so that it stays 2 pixels inside the top
        // right corner: on a tile 100 wide, r is 17 and the centre lies at 81, 19. It is drawn
        // after the number and may lie over it.
        double r = c.w() * 0.17;
        fillPath(
            cr, [=](cairo_t* k) { star(k, c.w() - r - 2, r + 2, r, r * 0.48); }, Color::hex("#FFD23F"));
        stroke(
            cr, [=](cairo_t* k) { star(k, c.w() - r - 2, r + 2, r, r * 0.48); }, kUiInk, 3);
    }
    return true;
}

bool modeCard(Canvas& c) {
    cairo_t* cr = c.cr;
    Color col = c.colorArg("color", "orange");
    double mid = drawButtonBase(cr, 0, 0, c.w(), c.h(), col, false);
    double faceH = c.h() * 0.84;
    // At a height of 100 the disc is 58.8 wide with its centre at 53.4, and the text starts at
    // 94.8. The text box ends 24 pixels before the right edge, matching the margin left of the
    // disc.
    double disc = faceH * 0.7, dx = 24 + disc / 2;
    PathFn d = [=](cairo_t* k) { circle(k, dx, mid, disc / 2); };
    fillPath(cr, d, Color{1, 1, 1, 0.3});
    innerStroke(cr, d, col.darker(0.3).withAlpha(0.5), 3);
    std::string icon = c.str("icon", "play");
    if (!drawIcon(cr, c.lib, icon, dx, mid, disc * 0.62)) return c.fail("unknown icon '" + icon + "'");
    drawDisplayText(cr, c.lib, c.str("lang", "en"), c.words(), dx + disc / 2 + 12, mid - faceH * 0.4,
                    c.w() - dx - disc / 2 - 36, faceH * 0.8, {1, 1, 1, 1}, col.darker(0.4), faceH * 0.42);
    return true;
}

bool adBanner(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w(), h = c.h();
    PathFn p = [=](cairo_t* k) { roundedRect(k, 2, 2, w - 4, h - 4, 22); };
    fillGradient(cr, p, Color::hex("#8ED1FF"), Color::hex("#4FA8F0"), 0, h);
    // The white circles have their centres below the bottom edge, so clipping to the rounded
    // banner leaves only their tops, like a row of clouds. Block and figure share the clip; the
    // outline is drawn afterwards, over all of it.
    clipped(cr, p, [&] {
        for (int i = 0; i < 6; ++i)
            fillPath(cr, [=](cairo_t* k) { circle(k, w * (0.1 + i * 0.2), h * 1.05, h * 0.35); },
                     {1, 1, 1, 0.35});
        std::string err;
        cairo_save(cr);
        cairo_translate(cr, 22, h - 52);
        cairo_scale(cr, 0.7, 0.7);
        paintBlock(cr, c.lib, 1, "i2", 1, "ad1", err);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 24, h - 52 - 82);
        paintCharacter(cr, c.lib, 2, 86, err);
        cairo_restore(cr);
    });
    innerStroke(cr, p, kUiInk, 4);
    // The text starts at 130, to the right of the figure, and keeps 20 pixels free at the other
    // end.
    drawDisplayText(cr, c.lib, c.str("lang", "en"), c.words(), 130, 10, w - 150, h - 20, {1, 1, 1, 1},
                    c.named("blue").darker(0.3), h * 0.34);
    return true;
}

// With "bleed": 1 the backdrop fills the whole square and the drawing keeps to its middle 60 %: a
// launcher may cut any shape out of it (a maskable icon).
bool appIcon(Canvas& c) {
    cairo_t* cr = c.cr;
    const bool bleed = c.num("bleed") != 0;
    const double side = c.w(), h = c.h();
    PathFn p = [=](cairo_t* k) {
        if (bleed)
            cairo_rectangle(k, 0, 0, side, h);
        else
            roundedRect(k, 3, 3, side - 6, h - 6, side * 0.22);
    };
    fillGradient(cr, p, Color::hex("#FFB36B"), Color::hex("#FF6F91"), 0, h);
    clipped(cr, p, [&] {
        // From here on `w` is the side of the drawing, not of the canvas. With bleed on a 512
        // canvas it is 307.2, and the shift by 0.2 of the side puts it in the middle with 102.4
        // free all round.
        const double w = bleed ? side * 0.6 : side;
        if (bleed) {
            cairo_save(cr);
            cairo_translate(cr, side * 0.2, h * 0.2);
        }
        std::string err;
        // Makes 256 block units span 70 % of the drawing; starting at 15 % then leaves equal
        // margins at both sides.
        const double s = w * 0.7 / 256;
        cairo_save(cr);
        cairo_translate(cr, w * 0.15, w * 0.62);
        cairo_scale(cr, s, s);
        paintBlock(cr, c.lib, 1, "i4", 2, "icon1", err);
        // This shift happens inside the scaled context, so the second block lies 70 block units
        // lower, not 70 pixels.
        cairo_translate(cr, 0, 70);
        paintBlock(cr, c.lib, 1, "i4", 4, "icon2", err);
        cairo_restore(cr);
        cairo_save(cr);
        // 0.27 plus half of 0.46 is 0.5, which centres the figure across the drawing.
        cairo_translate(cr, w * 0.27, w * 0.62 - w * 0.44);
        paintCharacter(cr, c.lib, 1, w * 0.46, err);
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i)
            fillPath(cr, [=](cairo_t* k) { star(k, w * (0.2 + 0.3 * i), w * 0.18, 7, 2, 4); },
                     {1, 1, 1, 0.9});
        if (bleed) cairo_restore(cr);
    });
    // A bled icon gets no outline: a launcher that cuts its own shape would slice through it.
    if (!bleed) innerStroke(cr, p, kUiInk, 5);
    return true;
}

}  // namespace

// Assignment replaces a recipe already registered under the same name, so the order matters if
// another set uses one of these names.
void addInterfaceRecipes(std::map<std::string, Recipe>& book) {
    book["icon_button"] = iconButton;
    book["text_button"] = textButton;
    book["tab"] = tab;
    book["panel"] = panel;
    book["solid"] = solid;
    book["ribbon"] = ribbon;
    book["display_text"] = displayText;
    book["caption"] = caption;
    book["badge"] = badge;
    book["coin_icon"] = coinIcon;
    book["price_tag"] = priceTag;
    book["hand"] = hand;
    book["tap_mark"] = tapMark;
    book["logo"] = logo;
    book["stage_tile"] = stageTile;
    book["mode_card"] = modeCard;
    book["ad_banner"] = adBanner;
    book["app_icon"] = appIcon;
}

}  // namespace bake
