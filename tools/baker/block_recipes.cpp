/*
 * Draws the game's blocks with cairo: ordinary ones from a skin, a shape and a variant, and a coin
 * block with a drawing of its own. The recipe for ordinary blocks checks the picture's size and
 * hands over to paintBlock, which can also be called directly on a cairo context. paintBlock
 * resolves shape and colours and seeds a random generator; drawBlockBody then lays fill, texture,
 * seams, edge bands, highlights and outline over one another. One generator serves the whole
 * block, so adding or moving a random draw changes the ones after it, and with them the finished
 * pictures.
 */
#include <array>
#include <cmath>

#include "tools/baker/paint.h"
#include "tools/baker/recipe_book.h"

namespace bake {

namespace {

constexpr double kOutline = 3.0;  // every block outline, in pixels at the reference size

// drawCoinBlock fills this by position, so the order of the fields matters: style, base, corner,
// outline.
struct SkinLook {
    std::string style;
    Color base;
    double corner = 8;
    Color outline;
};

// The returned function holds its own copy of the centre and radius or of the outline points. It
// can therefore be replayed for the fill, the clips and the strokes without going back to the
// shape.
PathFn shapePath(const BlockShape& s, double corner) {
    if (s.isCircle) {
        Pt c = s.toPixel(s.centre);
        double r = s.radius;
        return [c, r](cairo_t* cr) { circle(cr, c.x, c.y, r); };
    }
    auto px = s.pixelOutline();
    return [px, corner](cairo_t* cr) { roundedPolygon(cr, px, corner); };
}

// Cell rectangles in pixels; shapes off the grid count as one cell spanning the picture.
std::vector<std::array<double, 4>> cellRects(const BlockShape& s, double cw, double ch) {
    std::vector<std::array<double, 4>> out;
    for (auto [col, row] : s.cells) out.push_back({col * cw, row * ch, cw, ch});
    // Keeps the result from being empty, which drawBlockBody relies on when it picks a random cell
    // for the ice sparkle.
    if (out.empty()) out.push_back({0, 0, s.width, s.height});
    return out;
}

// Interior lines between cells that touch: a vertical seam between left/right neighbours and a
// horizontal one between upper/lower neighbours.
struct Seam {
    double x0, y0, x1, y1;
};
// A cell looks only to its right and below, so a shared side is reported once. A 2 x 2 block gives
// four seams: two from the upper left cell, one from the upper right and one from the lower left.
std::vector<Seam> cellSeams(const BlockShape& s, double cw, double ch) {
    std::vector<Seam> seams;
    auto has = [&](int c, int r) {
        for (auto [cc, rr] : s.cells)
            if (cc == c && rr == r) return true;
        return false;
    };
    for (auto [c, r] : s.cells) {
        if (has(c + 1, r)) seams.push_back({(c + 1) * cw, r * ch, (c + 1) * cw, (r + 1) * ch});
        if (has(c, r + 1)) seams.push_back({c * cw, (r + 1) * ch, (c + 1) * cw, (r + 1) * ch});
    }
    return seams;
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, const Color& c, double width) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, c);
    cairo_stroke(cr);
}

// Where the shine of a shape without cells goes: up and left of its area's centre.
Pt shinePoint(const BlockShape& s) {
    if (s.isCircle) return {s.width * 0.33, s.height * 0.3};
    double ax = 0, ay = 0, a = 0;
    auto px = s.pixelOutline();
    for (size_t i = 0; i < px.size(); ++i) {
        const Pt& p = px[i];
        const Pt& q = px[(i + 1) % px.size()];
        // Shoelace formula: `a` sums to twice the signed area, so the centroid is the weighted sum
        // over 3a. The square from 0 to 2 gives a = 8 and ax = 24, hence x = 24 / 24 = 1. The sign
        // cancels, so either winding works, but the outline must enclose some area.
        double k = p.x * q.y - q.x * p.y;
        a += k;
        ax += (p.x + q.x) * k;
        ay += (p.y + q.y) * k;
    }
    return {ax / (3 * a) - s.width * 0.16, ay / (3 * a) - s.height * 0.12};
}

// Stripes climb to the right at 45 degrees, 22 pixels apart and 7 wide. Starting at -h lets them
// reach the upper left corner. Their ends lie outside the block, so the caller must have set the
// clip.
void candyTexture(cairo_t* cr, double w, double h) {
    for (double x = -h; x < w + h; x += 22) line(cr, x, h + 4, x + h + 8, -4, Color{1, 1, 1, 0.16}, 7);
}

void woodTexture(cairo_t* cr, const BlockShape& s, const std::vector<std::array<double, 4>>& cells, Rng& rng,
                 const Color& base) {
    Color grain = base.darker(0.35).withAlpha(0.3);
    for (const auto& c : cells) {
        int lines = 3;
        for (int i = 0; i < lines; ++i) {
            // Puts the three grain lines near 25, 48 and 71 percent of the cell's height, shifted
            // by up to 3 pixels either way.
            double y = c[1] + c[3] * (0.25 + 0.23 * i) + rng.uniform(-3, 3);
            double amp = rng.uniform(1.2, 2.6), phase = rng.uniform(0, 6.28), freq = rng.uniform(0.05, 0.09);
            cairo_new_path(cr);
            for (double x = c[0] + 6; x <= c[0] + c[2] - 6; x += 2) {
                double yy = y + amp * std::sin(x * freq + phase);
                // The loop starts from this same expression, so the exact comparison holds on the
                // first step and starts the path there.
                if (x == c[0] + 6)
                    cairo_move_to(cr, x, yy);
                else
                    cairo_line_to(cr, x, yy);
            }
            cairo_set_line_width(cr, 1.6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, grain);
            cairo_stroke(cr);
        }
        // The random number is drawn before the circle test, so a circle uses it up as well.
        // Swapping the two conditions would change the later draws for circles.
        if (rng.range(0, 2) == 0 && !s.isCircle) {
            // Keeps the knot's centre 18 pixels from the sides and 22 from top and bottom, so the
            // ranges need a cell of at least 36 by 44.
            double kx = c[0] + rng.uniform(18, c[2] - 18), ky = c[1] + rng.uniform(22, c[3] - 22);
            cairo_new_path(cr);
            ellipse(cr, kx, ky, 5.5, 3.2);
            cairo_set_line_width(cr, 1.6);
            setColor(cr, grain);
            cairo_stroke(cr);
            cairo_new_path(cr);
            ellipse(cr, kx, ky, 1.8, 1.1);
            setColor(cr, grain);
            cairo_fill(cr);
        }
    }
}

void stoneTexture(cairo_t* cr, double w, double h, Rng& rng, const Color& base) {
    // One dot for 110 square pixels: a 110 x 110 block gets 110 dots, so the grain looks equally
    // dense on large and small shapes.
    int dots = static_cast<int>(w * h / 110);
    for (int i = 0; i < dots; ++i) {
        double x = rng.uniform(0, w), y = rng.uniform(0, h), r = rng.uniform(0.8, 2.4);
        bool dark = rng.range(0, 1) == 0;
        cairo_new_path(cr);
        circle(cr, x, y, r);
        setColor(cr, dark ? base.darker(0.4).withAlpha(0.22) : Color{1, 1, 1, 0.16});
        cairo_fill(cr);
    }
}

// Starts 6 pixels below the cell's top, between 55 and 80 percent across, and goes down in three
// steps of 6 to 10 pixels. The sideways range of -7 to 5 makes cracks tend to the left.
void stoneCrack(cairo_t* cr, const std::array<double, 4>& c, Rng& rng, const Color& base) {
    double x = c[0] + rng.uniform(c[2] * 0.55, c[2] * 0.8), y = c[1] + 6;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    for (int i = 0; i < 3; ++i) {
        x += rng.uniform(-7, 5);
        y += rng.uniform(6, 10);
        cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, base.darker(0.5).withAlpha(0.45));
    cairo_stroke(cr);
}

void sparkle(cairo_t* cr, double x, double y, double r, const Color& c) {
    cairo_new_path(cr);
    star(cr, x, y, r, r * 0.28, 4);
    setColor(cr, c);
    cairo_fill(cr);
}

// Paints one block in the shape's own pixels, from the fill up to the outline. A style that no
// branch knows still gets its fill, seams, bands and outline, but no texture or highlight.
void drawBlockBody(cairo_t* cr, const BlockShape& s, const SkinLook& look, Rng& rng, double cw, double ch) {
    PathFn path = shapePath(s, look.corner);
    const Color& base = look.base;
    const double w = s.width, h = s.height;
    auto cells = cellRects(s, cw, ch);
    auto seams = cellSeams(s, cw, ch);
    bool ice = look.style == "ice", wood = look.style == "wood", stone = look.style == "stone";

    fillGradient(cr, path, base.lighter(ice ? 0.28 : 0.1), base.darker(ice ? 0.02 : 0.06), 0, h);
    clipped(cr, path, [&] {
        // Planks and bricks each get their own tone, as real ones do.
        if ((wood || stone) && cells.size() > 1)
            for (const auto& c : cells) {
                // A negative draw darkens by its size and a positive one lightens: -0.05 gives
                // darker(0.05). Blocks of one cell skip this, having no neighbour to stand out
                // from.
                double t = rng.uniform(-0.07, 0.07);
                Color tone = t < 0 ? base.darker(-t) : base.lighter(t);
                fillPath(
                    cr, [&](cairo_t* k) { cairo_rectangle(k, c[0], c[1], c[2], c[3]); }, tone.withAlpha(0.8));
            }
        if (look.style == "candy") candyTexture(cr, w, h);
        if (wood) woodTexture(cr, s, cells, rng, base);
        if (stone) {
            stoneTexture(cr, w, h, rng, base);
            for (const auto& c : cells)
                if (rng.range(0, 2) == 0) stoneCrack(cr, c, rng, base);
        }
        for (const Seam& sm : seams) {
            if (wood) {
                line(cr, sm.x0, sm.y0, sm.x1, sm.y1, base.darker(0.45).withAlpha(0.55), 2.4);
                // A pale line beside the dark one makes the gap look cut in. A vertical seam has
                // equal x values and shifts 2.2 to the right; a horizontal one has equal y values
                // and shifts down.
                line(cr, sm.x0 + (sm.x0 == sm.x1 ? 2.2 : 0), sm.y0 + (sm.y0 == sm.y1 ? 2.2 : 0),
                     sm.x1 + (sm.x0 == sm.x1 ? 2.2 : 0), sm.y1 + (sm.y0 == sm.y1 ? 2.2 : 0),
                     Color{1, 1, 1, 0.22}, 1.4);
            } else if (stone) {
                line(cr, sm.x0, sm.y0, sm.x1, sm.y1, base.darker(0.5).withAlpha(0.5), 3);
            } else if (ice) {
                line(cr, sm.x0, sm.y0, sm.x1, sm.y1, Color{1, 1, 1, 0.5}, 2);
            } else {
                line(cr, sm.x0, sm.y0, sm.x1, sm.y1, base.darker(0.3).withAlpha(0.3), 2);
            }
        }
    });
    if (ice) innerStroke(cr, path, Color{1, 1, 1, 0.35}, 8);
    edgeBand(cr, path, 0, stone ? 6 : 5, Color{1, 1, 1, stone ? 0.3 : 0.34});
    edgeBand(cr, path, 0, stone ? -8 : -6, base.darker(0.5).withAlpha(stone ? 0.3 : 0.22));
    if (stone) edgeBand(cr, path, -5, 0, base.darker(0.5).withAlpha(0.14));

    clipped(cr, path, [&] {
        bool grid = !s.cells.empty();
        for (const auto& c : cells) {
            // On the grid the highlight sits at a fixed offset in each cell. Off the grid `cells`
            // holds one rectangle, so a single highlight goes to shinePoint.
            Pt p = grid ? Pt{c[0] + 16, c[1] + 15} : shinePoint(s);
            if (look.style == "candy") {
                cairo_save(cr);
                cairo_translate(cr, p.x, p.y);
                cairo_rotate(cr, -0.5);
                cairo_new_path(cr);
                roundedRect(cr, -8, -3.5, 16, 7, 3.5);
                setColor(cr, Color{1, 1, 1, 0.78});
                cairo_fill(cr);
                cairo_restore(cr);
                cairo_new_path(cr);
                circle(cr, p.x + 11, p.y - 6.5, 2.4);
                setColor(cr, Color{1, 1, 1, 0.78});
                cairo_fill(cr);
            } else if (ice) {
                for (int k = 0; k < 2; ++k) {
                    // The second bar lies 10 pixels to the right, and its right edge is pulled in
                    // by 2, so it is 3 wide against 5, and fainter.
                    double o = k * 10;
                    cairo_new_path(cr);
                    cairo_move_to(cr, p.x - 8 + o, p.y + 10);
                    cairo_line_to(cr, p.x + 4 + o, p.y - 8);
                    cairo_line_to(cr, p.x + 9 + o - k * 2, p.y - 8);
                    cairo_line_to(cr, p.x - 3 + o - k * 2, p.y + 10);
                    cairo_close_path(cr);
                    setColor(cr, Color{1, 1, 1, k == 0 ? 0.6 : 0.4});
                    cairo_fill(cr);
                }
            } else if (stone && grid) {
                // A lighter chipped facet in the upper left corner of each brick.
                fillPath(
                    cr,
                    [&](cairo_t* k) {
                        roundedPolygon(
                            k, {{c[0] + 4, c[1] + 4}, {c[0] + 24, c[1] + 4}, {c[0] + 4, c[1] + 20}}, 2);
                    },
                    Color{1, 1, 1, 0.18});
            } else if (wood) {
                if (grid) {
                    cairo_new_path(cr);
                    circle(cr, c[0] + 8, c[1] + 8, 1.8);
                    circle(cr, c[0] + c[2] - 8, c[1] + 8, 1.8);
                    setColor(cr, base.darker(0.55).withAlpha(0.6));
                    cairo_fill(cr);
                }
            }
        }
        if (ice) {
            // One cell, chosen at random, carries the sparkle in its lower right corner, however
            // many cells the block has.
            const auto& c = cells[rng.range(0, static_cast<int>(cells.size()) - 1)];
            Pt p = grid ? Pt{c[0] + c[2] - 15, c[1] + c[3] - 16} : Pt{w * 0.68, h * 0.62};
            sparkle(cr, p.x, p.y, 5.5, Color{1, 1, 1, 0.9});
        }
    });
    // Comes last and outside the clip, so it covers the ends of the textures, seams and bands
    // along the edge.
    innerStroke(cr, path, look.outline, kOutline);
}

// Sets `ok` to false when the skin is not listed or the variant is out of range; the look is then
// just the defaults and must not be used.
SkinLook lookFor(const Library& lib, int skin, int variant, bool& ok) {
    SkinLook look;
    // value() returns a copy, which this reference keeps alive. The iterator below points into
    // that copy, so the reference has to last as long as `it`.
    const auto& skins = lib.palettes.value("skins", nlohmann::json::object());
    auto it = skins.find(std::to_string(skin));
    ok = it != skins.end();
    if (!ok) return look;
    const auto& variants = it->value("variants", nlohmann::json::array());
    // Variants count from 1 while the array counts from 0, so a list of four accepts 1 to 4 and
    // reads entries 0 to 3.
    ok = variant >= 1 && variant <= static_cast<int>(variants.size());
    if (!ok) return look;
    look.style = it->value("style", "candy");
    look.base = Color::hex(variants[variant - 1].get<std::string>());
    look.corner = it->value("corner", 8.0);
    look.outline = look.base.darker(it->value("outlineDarken", 0.5));
    // The tint is mixed into the already darkened outline, so both settings take effect together.
    if (it->contains("outlineTint")) look.outline = look.outline.mix(Color::hex((*it)["outlineTint"]), 0.35);
    return look;
}

bool drawBlock(Canvas& c) {
    const BlockShape* s = c.lib.shapes.byCode(c.str("shape"));
    if (!s) return c.fail("unknown shape '" + c.str("shape") + "'");
    // drawBlockBody works in the shape's pixels and does not scale, so a picture of another size
    // would be cropped or leave a gap.
    if (s->width != c.w() || s->height != c.h())
        return c.fail("the picture's size differs from the shape's size in content/Blocks/shapes.json");
    return paintBlock(c.cr, c.lib, c.num("skin"), s->code, c.num("variant"), c.entry.name, c.error);
}

bool drawCoinBlock(Canvas& c) {
    const BlockShape& s = c.lib.shapes.coin();
    if (s.width != c.w() || s.height != c.h())
        return c.fail("the picture's size differs from the coin block's shape");
    SkinLook look{"stone", c.named("coinBlock"), 9, c.named("coinBlock").darker(0.5)};
    cairo_t* cr = c.cr;
    PathFn path = shapePath(s, look.corner);
    fillGradient(cr, path, look.base.lighter(0.25), look.base.darker(0.05), 0, s.height);
    edgeBand(cr, path, 0, 5, Color{1, 1, 1, 0.4});
    edgeBand(cr, path, 0, -7, look.base.darker(0.5).withAlpha(0.3));
    double cx = s.width / 2, cy = s.height / 2 + 1, r = 21;
    // Soft rays behind the coin tell it apart from a yellow block at a glance.
    clipped(cr, path, [&] {
        cairo_new_path(cr);
        for (int i = 0; i < 12; ++i) {
            // Twelve rays start 30 degrees apart and are about 13 degrees wide, which leaves gaps
            // a little wider than the rays.
            double a0 = i * M_PI / 6, a1 = a0 + M_PI / 14;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + 80 * std::cos(a0), cy + 80 * std::sin(a0));
            cairo_line_to(cr, cx + 80 * std::cos(a1), cy + 80 * std::sin(a1));
            cairo_close_path(cr);
        }
        setColor(cr, Color{1, 1, 1, 0.22});
        cairo_fill(cr);
    });
    Color coin = c.named("coin");
    Color rim = coin.darker(0.45);
    cairo_new_path(cr);
    // The coin's shadow is the same disc 2.5 pixels lower. It is drawn first, so just its lower
    // edge shows.
    circle(cr, cx, cy + 2.5, r);
    setColor(cr, rim.withAlpha(0.45));
    cairo_fill(cr);
    PathFn disc = [=](cairo_t* k) { circle(k, cx, cy, r); };
    fillGradient(cr, disc, coin.lighter(0.35), coin.darker(0.08), cy - r, cy + r);
    innerStroke(cr, disc, rim, 2.5);
    cairo_new_path(cr);
    circle(cr, cx, cy, r - 6);
    cairo_set_line_width(cr, 1.8);
    setColor(cr, rim.withAlpha(0.55));
    cairo_stroke(cr);
    cairo_new_path(cr);
    star(cr, cx, cy + 0.5, 10, 4.4);
    setColor(cr, coin.lighter(0.6));
    // Keeps the star's path for the stroke that follows; a plain fill would clear it.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    setColor(cr, rim);
    cairo_stroke(cr);
    sparkle(cr, cx + 16, cy - 17, 5, Color{1, 1, 1, 0.95});
    sparkle(cr, 12, s.height - 13, 3.5, Color{1, 1, 1, 0.8});
    innerStroke(cr, path, look.outline, kOutline);
    return true;
}

}  // namespace

// Unlike drawBlock, makes no check on size: it draws at the shape's own pixel size under the
// current transform, so scaling is up to the caller. The seed steers the random marks of wood,
// stone and ice; a candy block draws no random numbers and looks the same for any seed.
bool paintBlock(cairo_t* cr, const Library& lib, int skin, const std::string& code, int variant,
                const std::string& seed, std::string& error) {
    const BlockShape* s = lib.shapes.byCode(code);
    if (!s) {
        error = "unknown shape '" + code + "'";
        return false;
    }
    bool ok = false;
    SkinLook look = lookFor(lib, skin, variant, ok);
    if (!ok) {
        error = "no palette for skin " + std::to_string(skin) + " variant " + std::to_string(variant);
        return false;
    }
    Rng rng = Rng::forName(seed);
    drawBlockBody(cr, *s, look, rng, lib.shapes.cellWidth(), lib.shapes.cellHeight());
    return true;
}

// Assigning replaces a recipe already stored under the same key.
void addBlockRecipes(std::map<std::string, Recipe>& book) {
    book["block"] = drawBlock;
    book["coin_block"] = drawCoinBlock;
}

}  // namespace bake
