/*
 * Draws clouds, star fields, a burst and the ground strip as layered vector shapes, and registers
 * the four functions under their recipe ids. Each recipe reads its options and size from the
 * Canvas, builds outlines as PathFn values and passes them to the paint helpers, which may run an
 * outline several times. Later layers cover earlier ones, so the order of the calls is part of the
 * picture. Where shapes are scattered, an Rng with a fixed seed places them, so frames of one
 * animation agree.
 */
#include <array>
#include <cmath>

#include "tools/baker/paint.h"
#include "tools/baker/recipe_book.h"

namespace bake {

namespace {

// Several overlapping shapes drawn as one silhouette: outlines first, fills over them.
void silhouette(cairo_t* cr, const PathFn& parts, const Color& fill, const Color& outline, double width) {
    // A stroke is centred on its path, so twice the width leaves `width` outside. The fill then
    // hides the inner half and the lines where parts overlap.
    stroke(cr, parts, outline, width * 2);
    fillPath(cr, parts, fill);
}

bool drawCloud(Canvas& c) {
    const bool sunset = c.str("sky") == "sunset";
    const int form = c.num("form", 1);
    const double w = c.w(), h = c.h(), line = 3;
    Color fill = sunset ? Color::hex("#FFE6CC") : Color::hex("#FFFFFF");
    Color shade = sunset ? Color::hex("#F7B48E") : Color::hex("#D6EBFA");
    Color outline = sunset ? Color::hex("#D98A6A") : Color::hex("#9CC8EA");
    // Puffs as (x, y, r) in fractions of the height, laid on a flat base.
    std::vector<std::array<double, 3>> puffs;
    if (form == 1)
        puffs = {{0.22, 0.66, 0.24}, {0.42, 0.44, 0.34}, {0.63, 0.38, 0.3}, {0.8, 0.62, 0.24}};
    else
        puffs = {{0.28, 0.6, 0.27}, {0.52, 0.42, 0.33}, {0.74, 0.6, 0.25}};
    // Leaves room below the base for the 3 pixel outline plus 2 spare pixels.
    const double base = h - line - 2;
    PathFn body = [&](cairo_t* cr) {
        for (const auto& p : puffs) circle(cr, p[0] * w, p[1] * h, p[2] * h);
        roundedRect(cr, w * 0.1, h * 0.55, w * 0.8, base - h * 0.55, (base - h * 0.55) / 2);
    };
    silhouette(c.cr, body, fill, outline, line);
    // A single outline path for the bands: the union is what the eye reads as the cloud.
    cairo_t* cr = c.cr;
    // The clip keeps the shade and glints off the outline, and lets the shade be a plain rectangle
    // that runs past the cloud's edges.
    clipped(cr, body, [&] {
        fillPath(
            cr, [&](cairo_t* k) { roundedRect(k, 0, base - h * 0.2, w, h, 0); }, shade.withAlpha(0.75));
        for (const auto& p : puffs)
            fillPath(
                cr,
                [&](cairo_t* k) {
                    ellipse(k, p[0] * w - p[2] * h * 0.25, p[1] * h - p[2] * h * 0.45, p[2] * h * 0.35,
                            p[2] * h * 0.16);
                },
                Color{1, 1, 1, sunset ? 0.55 : 0.9});
    });
    return true;
}

bool drawStars(Canvas& c) {
    const int frame = c.num("frame", 1);
    Rng rng(1234);  // the same sky in every frame; only the twinkle differs
    cairo_t* cr = c.cr;
    const int count = 150;
    for (int i = 0; i < count; ++i) {
        // Every random draw must happen in the same order and number whatever the frame, or all
        // later stars would jump between frames. So `frame` may change brightness but never which
        // draws are made.
        double x = rng.uniform(6, c.w() - 6), y = rng.uniform(6, c.h() - 6);
        int kind = rng.range(0, 19);
        int phase = rng.range(0, 2);
        // Phase 0 gets 1.0, 0.3 and 0.55 in frames 1, 2 and 3; the other two phases run through
        // the same levels shifted by a frame. At any time each level belongs to one phase.
        double bright = phase == frame - 1 ? 1.0 : (phase == frame % 3 ? 0.55 : 0.3);
        Color col = rng.range(0, 3) == 0 ? Color::hex("#FFF1A8") : Color::hex("#FFFFFF");
        // Of the 20 kinds, 14 are dots, 4 are four-pointed sparkles with a faint disc behind them,
        // and 2 are tilted five-pointed stars.
        if (kind < 14) {
            double r = rng.uniform(1.0, 2.2) * (0.75 + 0.25 * bright);
            fillPath(
                cr, [=](cairo_t* k) { circle(k, x, y, r); }, col.withAlpha(0.35 + 0.6 * bright));
        } else if (kind < 18) {
            double r = rng.uniform(5, 9) * (0.6 + 0.4 * bright);
            fillPath(
                cr, [=](cairo_t* k) { circle(k, x, y, r * 0.55); }, col.withAlpha(0.18 * bright));
            fillPath(
                cr, [=](cairo_t* k) { star(k, x, y, r, r * 0.22, 4); }, col.withAlpha(0.45 + 0.55 * bright));
        } else {
            double r = rng.uniform(6, 8) * (0.7 + 0.3 * bright), turn = rng.uniform(-0.3, 0.3);
            fillPath(
                cr, [=](cairo_t* k) { star(k, x, y, r, r * 0.48, 5, turn); },
                Color::hex("#FFE27A").withAlpha(0.5 + 0.5 * bright));
        }
    }
    return true;
}

bool drawBurst(Canvas& c) {
    const int frame = c.num("frame", 1);
    // Progress of the burst: 0.25, 0.5, 0.75 and 1 for frames 1 to 4. Sizes, distances and
    // opacities below are derived from it.
    const double p = frame / 4.0, cx = c.w() / 2, cy = c.h() / 2;
    cairo_t* cr = c.cr;
    Color ink = Color::hex("#5B4A66");
    // The ring grows and thins, from radius 24.5 and width 9.5 in frame 1 to radius 33 and width 7
    // in frame 2, then is gone.
    if (frame <= 2) {
        double r = 16 + 34 * p;
        cairo_new_path(cr);
        circle(cr, cx, cy, r);
        cairo_set_line_width(cr, 10 * (1.2 - p));
        setColor(cr, Color{1, 1, 1, 0.9 - 0.3 * p});
        cairo_stroke(cr);
    }
    if (frame == 1)
        fillPath(
            cr, [=](cairo_t* k) { circle(k, cx, cy, 22); }, Color{1, 1, 1, 0.95});
    Rng rng(77);
    // Each shard takes three random draws in every frame, so it keeps its own direction and base
    // size while p moves it outward and shrinks it.
    for (int i = 0; i < 9; ++i) {
        double a = i * 2 * M_PI / 9 + rng.uniform(-0.2, 0.2);
        double dist = (18 + rng.uniform(0, 8)) + 48 * p, size = (9 + rng.uniform(-2, 3)) * (1.15 - 0.6 * p);
        // Odd shards turn one way and even ones the other.
        double spin = a + p * 3 * (i % 2 ? 1 : -1);
        // The p * p term makes shards sag as they fly: 0.625 pixels in frame 1, 10 in frame 4.
        double x = cx + dist * std::cos(a), y = cy + dist * std::sin(a) + 10 * p * p;
        std::vector<Pt> tri;
        // Steps of 2.2 radians are a little over a third of a turn, so the last side is shorter
        // and the shards look uneven.
        for (int k = 0; k < 3; ++k)
            tri.push_back({x + size * std::cos(spin + k * 2.2), y + size * std::sin(spin + k * 2.2)});
        PathFn shard = [tri](cairo_t* k) { roundedPolygon(k, tri, 2); };
        stroke(cr, shard, ink.withAlpha(0.55 * (1.1 - p)), 3);
        fillPath(cr, shard, Color{1, 1, 1, 1.0 - 0.45 * (p - 0.25)});
    }
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5 + 0.6, dist = 26 + 40 * p;
        double s = (frame == 2 ? 9 : frame == 3 ? 7 : frame == 1 ? 6 : 4);
        double x = cx + dist * std::cos(a), y = cy + dist * std::sin(a);
        // Subtracting 0.25 makes the sparks fully opaque in frame 1; by frame 4 they are down to
        // 0.625.
        fillPath(
            cr, [=](cairo_t* k) { star(k, x, y, s, s * 0.28, 4); },
            Color::hex("#FFE066").withAlpha(1.0 - 0.5 * (p - 0.25)));
    }
    return true;
}

bool drawGround(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w(), h = c.h(), line = 3;
    // The top half is the slab the tower stands on; the bottom half hangs below as soil.
    const double slab = h / 2;
    Color grass = Color::hex("#7ED957"), soil = Color::hex("#B9825A");
    Color grassLine = Color::hex("#3E8A2E"), soilLine = Color::hex("#6E4A2E");
    // The soil starts 4 pixels above `slab`, while the grass edge reaches down to at least slab -
    // 2, so the two overlap without a gap.
    PathFn dirt = [=](cairo_t* k) {
        roundedPolygon(
            k, {{12, slab - 4}, {w - 12, slab - 4}, {w - 34, h - line / 2 - 1}, {34, h - line / 2 - 1}}, 8);
    };
    fillPath(cr, dirt, soil);
    clipped(cr, dirt, [&] {
        Rng rng(9);
        for (int i = 0; i < 22; ++i) {
            double x = rng.uniform(30, w - 30), y = rng.uniform(slab + 4, h - 6), r = rng.uniform(2, 4.5);
            fillPath(
                cr, [=](cairo_t* k) { ellipse(k, x, y, r * 1.3, r); }, soil.darker(0.25).withAlpha(0.6));
        }
    });
    innerStroke(cr, dirt, soilLine, line);
    PathFn top = [=](cairo_t* k) {
        std::vector<Pt> pts{{1.5, 1.5}, {w - 1.5, 1.5}, {w - 1.5, slab - 6}};
        // Scalloped grass edge hanging over the soil.
        int bumps = 12;
        // Runs from right to left to continue the outline from the right side. Even points sit at
        // slab - 2 and odd ones at slab + 2, so with 12 bumps both ends are high.
        for (int i = bumps; i >= 0; --i) {
            double x = 1.5 + (w - 3) * i / bumps;
            pts.push_back({x, slab + (i % 2 ? 2 : -2)});
        }
        pts.push_back({1.5, slab - 6});
        roundedPolygon(k, pts, 7);
    };
    fillGradient(cr, top, grass.lighter(0.2), grass.darker(0.05), 0, slab);
    // The 3 pixel line drawn next covers most of this 4 pixel highlight, leaving a thin bright rim
    // under it.
    edgeBand(cr, top, 0, 4, Color{1, 1, 1, 0.35});
    innerStroke(cr, top, grassLine, line);
    return true;
}

}  // namespace

void addSceneryRecipes(std::map<std::string, Recipe>& book) {
    book["cloud"] = drawCloud;
    book["stars"] = drawStars;
    book["burst"] = drawBurst;
    book["ground"] = drawGround;
}

}  // namespace bake
