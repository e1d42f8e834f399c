/*
 * Paints the capsule machine as separate sprites, along with capsules, their halves, the glow and
 * the pictures of the collection. Recipes take their arguments from the Canvas and draw back to
 * front, so the order of the calls decides what hides what. capsuleColor is the shared step that
 * turns a colour name into a palette entry for the whole capsule, its top half and the ones in the
 * globe. addMachineRecipes is the way in: it enters the local functions in the book by name.
 */
#include <algorithm>
#include <cmath>

#include "tools/baker/paint.h"
#include "tools/baker/recipe_book.h"
#include "tools/baker/ui_painter.h"

// The capsule machine and the collection screen's pictures.
namespace bake {

namespace {

// Yellow and red have palette entries of their own for capsules, while blue and green use the
// general ones. An empty name counts as red, so the colour argument may be left out.
Color capsuleColor(Canvas& c, const std::string& name) {
    if (name == "yellow") return c.named("capsuleYellow");
    if (name == "blue" || name == "green") return c.named(name);
    if (name == "red" || name.empty()) return c.named("capsuleRed");
    c.fail("unknown capsule colour '" + name + "'");
    return {};
}

bool machineBody(Canvas& c) {
    cairo_t* cr = c.cr;
    const int frame = c.num("frame", 1);
    const double w = c.w(), h = c.h(), cx = w / 2, line = 5;
    // The globe is limited by whichever side is tighter, and most parts are placed from gy and gr.
    // At 400 by 600 it has gy 222 and gr 152, with the width deciding.
    const double gy = h * 0.37, gr = std::min(w * 0.38, h * 0.33);
    Color red = c.named("machine"), redDark = red.darker(0.3);
    // Base under the globe.
    PathFn base = [=](cairo_t* k) {
        roundedPolygon(k,
                       {{cx - w * 0.36, gy + gr * 0.72},
                        {cx + w * 0.36, gy + gr * 0.72},
                        {cx + w * 0.44, h - line - 8},
                        {cx - w * 0.44, h - line - 8}},
                       24);
    };
    PathFn foot = [=](cairo_t* k) { roundedRect(k, cx - w * 0.46, h - line - 30, w * 0.92, 28, 12); };
    stroke(cr, foot, kUiInk, line * 2);
    fillPath(cr, foot, redDark);
    stroke(cr, base, kUiInk, line * 2);
    fillGradient(cr, base, red.lighter(0.15), red.darker(0.05), gy + gr * 0.7, h);
    edgeBand(cr, base, 8, 0, Color{1, 1, 1, 0.22});
    // The handle's plate and the coin slot; the handle and the outlet are their own sprites.
    double plateY = gy + gr + (h - line - 30 - gy - gr) * 0.42;
    PathFn plate = [=](cairo_t* k) { circle(k, cx, plateY, w * 0.13); };
    fillPath(cr, plate, red.lighter(0.35));
    innerStroke(cr, plate, kUiInk, 4);
    PathFn slot = [=](cairo_t* k) { roundedRect(k, cx + w * 0.2, plateY - 26, 22, 52, 8); };
    fillPath(cr, slot, Color::hex("#FFD23F"));
    innerStroke(cr, slot, kUiInk, 3.5);
    fillPath(
        cr, [=](cairo_t* k) { roundedRect(k, cx + w * 0.2 + 8, plateY - 16, 6, 32, 3); }, kUiInk);
    drawCoin(cr, cx - w * 0.26, plateY, 18);
    // The glass globe with capsules tumbling inside; each frame shuffles them.
    PathFn globe = [=](cairo_t* k) { circle(k, cx, gy, gr); };
    fillPath(cr, globe, Color::hex("#DDF3FF").withAlpha(0.92));
    clipped(cr, globe, [&] {
        // The seed depends on the frame, giving each frame its own jitter and tilt.
        Rng rng(100 + frame);
        const char* colors[] = {"red", "yellow", "blue", "green", "red", "yellow"};
        int i = 0;
        for (int row = 0; row < 4; ++row)
            for (int col = -3 + (row % 2); col <= 3; col += 2) {
                double r = gr * 0.19;
                double x = cx + col * r * 1.02 + rng.uniform(-6, 6);
                double y = gy + gr - r * 0.8 - row * r * 1.6 + rng.uniform(-5, 5) - (frame == 2 ? 8 : 0);
                // Drops capsules lying too far out; the clip trims those that only poke through
                // the glass. With gr at 152 the limit is about 135: before jitter, columns -1 and
                // 1 of the bottom row are 132 out and stay, while -3 and 3 are 156 out and go. A
                // dropped one uses up no colour.
                if (std::hypot(x - cx, y - gy) > gr - r * 0.6) continue;
                drawCapsule(cr, x, y, r, capsuleColor(c, colors[(i++ + frame) % 6]), rng.uniform(-1.2, 1.2));
            }
        fillPath(
            cr, [=](cairo_t* k) { ellipse(k, cx, gy - gr * 0.2, gr * 1.2, gr * 0.9); }, Color{1, 1, 1, 0.12});
    });
    // Cairo joins an arc to the current point with a line, so any leftover path has to be cleared
    // first. Angles grow clockwise on screen, which puts this shine at the upper left.
    cairo_new_path(cr);
    cairo_arc(cr, cx, gy, gr * 0.8, M_PI * 1.1, M_PI * 1.45);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, Color{1, 1, 1, 0.75});
    cairo_stroke(cr);
    fillPath(
        cr, [=](cairo_t* k) { circle(k, cx + gr * 0.55, gy - gr * 0.55, 7); }, Color{1, 1, 1, 0.8});
    // The outline follows the contents, so both halves of the stroke remain visible, unlike on the
    // foot and base, where the fill covers the inner half. The rim and knob come later still and
    // hide parts of it.
    stroke(cr, globe, kUiInk, line * 2);
    // The rim that holds the globe and the knob on top.
    PathFn rim = [=](cairo_t* k) { roundedRect(k, cx - gr * 0.78, gy + gr * 0.62, gr * 1.56, 30, 14); };
    stroke(cr, rim, kUiInk, line * 2);
    fillPath(cr, rim, red);
    edgeBand(cr, rim, 0, 6, Color{1, 1, 1, 0.3});
    PathFn knob = [=](cairo_t* k) { roundedRect(k, cx - 30, gy - gr - 18, 60, 30, 12); };
    stroke(cr, knob, kUiInk, line * 2);
    fillPath(cr, knob, red);
    edgeBand(cr, knob, 0, 6, Color{1, 1, 1, 0.3});
    return true;
}

// Both outlines are laid before both fills, which removes the ink where bar and hub cross. The two
// share the canvas centre, so the sprite can be turned about its middle without the hub wandering.
bool machineHandle(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) / 2 - 4;
    PathFn bar = [=](cairo_t* k) { roundedRect(k, cx - r, cy - r * 0.24, 2 * r, r * 0.48, r * 0.24); };
    PathFn hub = [=](cairo_t* k) { circle(k, cx, cy, r * 0.42); };
    stroke(cr, bar, kUiInk, 8);
    stroke(cr, hub, kUiInk, 8);
    fillGradient(cr, bar, Color::hex("#FFF3C4"), Color::hex("#FFD23F"), cy - r * 0.24, cy + r * 0.24);
    fillGradient(cr, hub, Color::hex("#FFF3C4"), Color::hex("#FFC400"), cy - r * 0.42, cy + r * 0.42);
    fillPath(
        cr, [=](cairo_t* k) { circle(k, cx, cy, r * 0.14); }, kUiInk.withAlpha(0.7));
    return true;
}

bool machineOutlet(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w(), h = c.h();
    PathFn rim = [=](cairo_t* k) { roundedRect(k, 3, 3, w - 6, h - 6, (h - 6) / 2.2); };
    fillPath(cr, rim, c.named("machine").darker(0.15));
    innerStroke(cr, rim, kUiInk, 4);
    PathFn hole = [=](cairo_t* k) { roundedRect(k, 14, 12, w - 28, h - 22, (h - 22) / 2.2); };
    // The gradient runs over the hole's own height, from 12 to h - 10, and not over the whole
    // canvas.
    fillGradient(cr, hole, Color::hex("#1E1620"), Color::hex("#3A2A34"), 12, h - 10);
    return true;
}

bool capsule(Canvas& c) {
    drawCapsule(c.cr, c.w() / 2, c.h() / 2, std::min(c.w(), c.h()) / 2 - 3, capsuleColor(c, c.str("color")),
                c.args().value("angle", -0.35));
    return true;
}

// Any part other than "top" gives the bottom half, which is off-white and ignores the colour.
bool capsuleHalf(Canvas& c) {
    cairo_t* cr = c.cr;
    const bool top = c.str("part", "top") == "top";
    const double w = c.w(), h = c.h(), line = 5, r = w / 2 - line;
    Color col = top ? capsuleColor(c, c.str("color")) : Color::hex("#FDFBF7");
    // The centre lies on the flat side, one line in from the canvas edge, and the dome grows away
    // from it. At 100 by 55, r is 45 and the top half runs from 5 to 50.
    double cy = top ? h - line : line;
    PathFn shell = [=](cairo_t* k) {
        cairo_new_sub_path(k);
        if (top)
            cairo_arc(k, w / 2, cy, r, M_PI, 2 * M_PI);
        else
            cairo_arc(k, w / 2, cy, r, 0, M_PI);
        cairo_close_path(k);
    };
    fillGradient(cr, shell, col.lighter(0.3), col.darker(0.05), 0, h);
    clipped(cr, shell, [&] {
        if (top)
            fillPath(cr, [=](cairo_t* k) { ellipse(k, w * 0.3, h * 0.35, w * 0.1, h * 0.12); },
                     {1, 1, 1, 0.85});
        else
            fillPath(
                cr, [=](cairo_t* k) { cairo_rectangle(k, 0, h * 0.45, w, h); }, Color::hex("#E6E0D6"));
        // A dark band marks the open edge. Its 12 pixels start at the canvas edge, so the clip
        // removes the outer 5 and the outline covers some of the rest.
        fillPath(
            cr, [=](cairo_t* k) { cairo_rectangle(k, 0, top ? h - 12 : 0, w, 12); }, col.darker(0.35));
    });
    stroke(cr, shell, kUiInk, line);
    return true;
}

bool glow(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) / 2;
    const int rays = 14;
    cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 0.97, 0.75, 0.95);
    cairo_pattern_add_color_stop_rgba(fade, 0.6, 1, 0.88, 0.45, 0.5);
    // Alpha reaches 0 at the full radius, so the rays dissolve before their straight ends can
    // show.
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 0.85, 0.4, 0);
    cairo_new_path(cr);
    for (int i = 0; i < rays; ++i) {
        // A ray takes 0.9 of half a step: steps are 25.7 degrees and rays about 11.6, leaving gaps
        // a little wider than the rays.
        double a0 = i * 2 * M_PI / rays, a1 = a0 + M_PI / rays * 0.9;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        cairo_close_path(cr);
    }
    circle(cr, cx, cy, r * 0.42);
    // Rays and disc form one path filled once, so the translucent colour does not build up where
    // they overlap. The winding rule counts those overlaps as inside; even-odd would punch holes
    // there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this only gives up ours. Leaving it
    // out would leak a pattern per glow.
    cairo_pattern_destroy(fade);
    return true;
}

// Only the kind "owned" gets the warm colours; anything else is drawn grey. Lip and face are the
// same size, 5 apart, so the lip shows as a strip along the bottom.
bool collectionFrame(Canvas& c) {
    cairo_t* cr = c.cr;
    const bool owned = c.str("kind", "locked") == "owned";
    const double w = c.w(), h = c.h(), line = 4;
    Color fill = owned ? c.named("panel") : Color::hex("#E4DED6");
    Color edge = owned ? c.named("orange") : Color::hex("#B8AFA4");
    PathFn lip = [=](cairo_t* k) { roundedRect(k, line / 2, line / 2 + 5, w - line, h - line - 5, 20); };
    PathFn face = [=](cairo_t* k) { roundedRect(k, line / 2, line / 2, w - line, h - line - 5, 20); };
    stroke(cr, lip, kUiInk, line);
    fillPath(cr, lip, edge.darker(0.2));
    stroke(cr, face, kUiInk, line);
    fillPath(cr, face, fill);
    innerStroke(cr, face, edge, 6);
    edgeBand(cr, face, 0, -6, edge.withAlpha(0.25));
    return true;
}

bool collectionBlank(Canvas& c) {
    cairo_t* cr = c.cr;
    // The body is drawn in a 64 unit square fitted to the shorter side and anchored at the top
    // left. The question mark comes after the restore and is placed in canvas pixels.
    const double s = std::min(c.w(), c.h()) / 64.0;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    Color ghost = Color::hex("#C9C1B7");
    PathFn body = [](cairo_t* k) {
        ellipse(k, 32, 38, 24, 21);
        ellipse(k, 22, 58, 7, 4.5);
        ellipse(k, 42, 58, 7, 4.5);
    };
    // The three ellipses are one path, and the fill after the stroke hides the outlines where the
    // feet run into the body.
    stroke(cr, body, Color::hex("#A39A8F"), 4.4);
    fillPath(cr, body, ghost);
    cairo_restore(cr);
    drawIcon(cr, c.lib, "help", c.w() / 2, c.h() * 0.58, c.h() * 0.5);
    return true;
}

// Nothing is filled inside the ring, so a picture underneath stays visible. The 6 wide green over
// 12 wide ink leaves 3 of ink on both sides.
bool collectionSelected(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w(), h = c.h();
    PathFn ring = [=](cairo_t* k) { roundedRect(k, 5, 5, w - 10, h - 10, 22); };
    stroke(cr, ring, kUiInk, 12);
    stroke(cr, ring, c.named("green"), 6);
    PathFn dot = [=](cairo_t* k) { circle(k, w - 22, 22, 18); };
    fillPath(cr, dot, c.named("green"));
    innerStroke(cr, dot, kUiInk, 3.5);
    drawIcon(cr, c.lib, "check", w - 22, 22, 26);
    return true;
}

bool skinPreview(Canvas& c) {
    cairo_t* cr = c.cr;
    const int skin = c.num("skin", 1);
    const bool owned = c.args().value("owned", true);
    const double w = c.w(), h = c.h();
    std::string err;
    // A little tower of the skin's blocks, every variant shown once.
    const struct {
        const char* code;
        int variant;
        double x, y;
    } layout[] = {
        {"i3", 1, 0, 140}, {"i", 2, 0, 70}, {"i2", 3, 64, 70}, {"tri", 4, 0, 0}, {"rou", 1, 128, 0}};
    // The tower measures 192 by 210 units, three columns of 64 and three rows of 70, and y grows
    // downwards, so 140 is the bottom row. A width of 232 gives a scale of exactly 1 with 20 free
    // on either side.
    const double scale = (w - 40) / 192.0;
    cairo_save(cr);
    cairo_translate(cr, (w - 192 * scale) / 2, (h - 210 * scale) / 2 + 6);
    cairo_scale(cr, scale, scale);
    for (const auto& b : layout) {
        cairo_save(cr);
        cairo_translate(cr, b.x, b.y);
        if (!paintBlock(cr, c.lib, skin, b.code, b.variant, "preview", err)) {
            // Two saves are open at this point, the block's and the tower's, and both must be
            // undone before leaving.
            cairo_restore(cr);
            cairo_restore(cr);
            return c.fail(err);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
    if (!owned) {
        // Greyed out and washed, with a lock: what a skin looks like before it is bought.
        cairo_surface_t* target = cairo_get_target(cr);
        // Cairo may still hold drawing back, so it has to be flushed before the pixels are read
        // and told afterwards that they changed. The loop needs an image surface with 4 bytes per
        // pixel, and it covers the whole surface whatever the clip or transform.
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        for (int y = 0; y < cairo_image_surface_get_height(target); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(target); ++x) {
                unsigned char* px = data + y * stride + x * 4;  // premultiplied B, G, R, A
                double grey = 0.11 * px[0] + 0.59 * px[1] + 0.3 * px[2];
                // In premultiplied pixels white equals the alpha, so this blends 55% grey with 45%
                // white. An opaque grey of 100 becomes 55 + 114.75, stored as 169, and a clear
                // pixel stays 0.
                double washed = grey * 0.55 + px[3] * 0.45;
                // A premultiplied channel must not exceed its alpha, hence the cap.
                px[0] = px[1] = px[2] = static_cast<unsigned char>(std::min<double>(washed, px[3]));
            }
        cairo_surface_mark_dirty(target);
        // The lock is drawn after the wash, so it keeps its full colours.
        drawIcon(cr, c.lib, "lock", w / 2, h / 2 + 10, w * 0.38);
    }
    return true;
}

}  // namespace

// Names entered here must differ from those of the other recipe groups, because a later assignment
// to the same key replaces the earlier one.
void addMachineRecipes(std::map<std::string, Recipe>& book) {
    book["machine_body"] = machineBody;
    book["machine_handle"] = machineHandle;
    book["machine_outlet"] = machineOutlet;
    book["capsule"] = capsule;
    book["capsule_half"] = capsuleHalf;
    book["glow"] = glow;
    book["collection_frame"] = collectionFrame;
    book["collection_blank"] = collectionBlank;
    book["collection_selected"] = collectionSelected;
    book["skin_preview"] = skinPreview;
}

}  // namespace bake
