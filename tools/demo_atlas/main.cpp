// Draws the pictures of the engine's demonstration scene: a small atlas of rounded shapes and
// button states, and one standalone picture. Usage: demo_atlas CONTENT_DIR
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Components run from 0 to 1 with colour not multiplied by alpha; paint() converts to bytes only
// when it stores a pixel.
struct Rgba {
    float r, g, b, a;
};

// Alpha is blended like the colours. t is not clamped here, so callers must pass 0 to 1.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// Signed distance from a pixel centre to a rounded rectangle of half size (hw, hh).
float roundedDistance(float px, float py, float hw, float hh, float radius) {
    // Measures from the rectangle shrunk by the radius on each side. On the 128-pixel panel (half
    // size 64, radius 24) the point (63.5, 0.5) gives qx = 23.5 and qy = -39.5, so the result is
    // 23.5 - 24 = -0.5: half a pixel inside the right edge.
    float qx = std::fabs(px) - hw + radius, qy = std::fabs(py) - hh + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // At most one of the first two terms is non-zero: the root outside the shrunk rectangle, the
    // min() inside it. Negative results lie inside the shape.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

struct Shape {
    float radius;      // corner radius; half the size makes a circle
    Rgba top, bottom;  // vertical gradient of the fill
    // Width in pixels, measured inwards from the edge, so a border never enlarges the shape; 0
    // leaves it out.
    float border = 0;
    Rgba borderColor{1, 1, 1, 1};
};

// Paints over `area` with anti-aliased edges. Pixels outside the shape are transparent but keep
// the shape's colour, so filtering a scaled picture does not darken its edges.
void paint(SDL_Surface* s, SDL_Rect area, const Shape& shape) {
    // Pixels are addressed as 32-bit values and `area` is not clipped, so the surface needs a
    // 32-bit format and must contain the whole rectangle.
    auto* pixels = static_cast<Uint32*>(s->pixels);
    float hw = area.w * 0.5f, hh = area.h * 0.5f;
    for (int y = 0; y < area.h; y++)
        for (int x = 0; x < area.w; x++) {
            float px = x + 0.5f - hw, py = y + 0.5f - hh;
            float d = roundedDistance(px, py, hw, hh, shape.radius);
            // A ramp one pixel wide across the edge: d = -0.5 gives 1, d = 0 gives 0.5, d = 0.5
            // gives 0.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            // The last row gets exactly the bottom colour; max() avoids dividing by zero when the
            // area is one row high.
            Rgba c = mix(shape.top, shape.bottom, static_cast<float>(y) / std::max(1, area.h - 1));
            // With a border of 4, d = -4.5 is still pure fill and d = -3.5 is already pure border
            // colour.
            if (shape.border > 0)
                c = mix(c, shape.borderColor, std::clamp(d + shape.border + 0.5f, 0.0f, 1.0f));
            c.a *= coverage;
            // Over what is there already (the picture paints one shape over another).
            Uint32& px32 = pixels[(area.y + y) * (s->pitch / 4) + area.x + x];
            Uint8 dr, dg, db, da;
            SDL_GetRGBA(px32, s->format, &dr, &dg, &db, &da);
            Rgba under{dr / 255.0f, dg / 255.0f, db / 255.0f, da / 255.0f};
            // Source-over with straight alpha: the colours are weighted by their alphas and
            // divided by the combined alpha.
            float a = c.a + under.a * (1 - c.a);
            // Kept when both alphas are zero, which avoids the division and leaves the shape's
            // colour in the transparent pixel.
            Rgba o = c;
            if (a > 0) {
                auto over = [&](float sc, float dc) { return (sc * c.a + dc * under.a * (1 - c.a)) / a; };
                o = {over(c.r, under.r), over(c.g, under.g), over(c.b, under.b), a};
            }
            auto byte = [](float v) {
                return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            px32 = SDL_MapRGBA(s->format, byte(o.r), byte(o.g), byte(o.b), byte(o.a));
        }
}

// The same rectangle places the painting and is written to the table, so the two cannot disagree.
struct Frame {
    std::string name;
    SDL_Rect rect;
};

bool save(SDL_Surface* s, const std::filesystem::path& file) {
    if (IMG_SavePNG(s, file.string().c_str()) == 0) return true;
    std::fprintf(stderr, "demo_atlas: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_atlas CONTENT_DIR\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out / "Atlas", ec);
    std::filesystem::create_directories(out / "Textures", ec);

    // Must hold each rectangle listed below; the furthest edges are 510 across and 222 down.
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 512, 256, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 160, 160, 32, SDL_PIXELFORMAT_RGBA32);
    if (!atlas || !picture) {
        std::fprintf(stderr, "demo_atlas: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 0, 0, 0, 0));
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 0, 0, 0));

    const Rgba white{1, 1, 1, 1};
    const Shape round{14, white, white};
    const Shape circle{32, white, white};
    const Shape panel{24, white, rgb(232, 236, 244), 3, rgb(180, 190, 210)};
    const Shape normal{30, rgb(92, 170, 255), rgb(40, 110, 220), 4, white};
    const Shape hover{30, rgb(140, 200, 255), rgb(70, 145, 240), 4, white};
    const Shape pressed{30, rgb(30, 95, 200), rgb(20, 70, 160), 4, rgb(210, 225, 255)};
    // Rectangles are x, y, width, height. Neighbours stay at least 4 pixels apart, so filtering at
    // a frame's edge does not pick up the next one.
    const std::vector<std::pair<Frame, Shape>> shapes = {
        {{"round", {2, 2, 64, 64}}, round},
        {{"circle", {70, 2, 64, 64}}, circle},
        {{"panel", {138, 2, 128, 128}}, panel},
        {{"button_normal", {270, 2, 240, 88}}, normal},
        {{"button_hover", {270, 94, 240, 88}}, hover},
        {{"button_pressed", {2, 134, 240, 88}}, pressed},
    };
    for (const auto& [frame, shape] : shapes) paint(atlas, frame.rect, shape);

    // The standalone picture: a badge of rings.
    paint(picture, {0, 0, 160, 160}, {80, rgb(255, 214, 90), rgb(255, 150, 40), 6, white});
    // Centred: (160 - 80) / 2 = 40. It goes second because its soft edge blends over the gold
    // disc.
    paint(picture, {40, 40, 80, 80}, {40, rgb(255, 110, 90), rgb(220, 60, 80), 4, white});

    // A failed atlas skips the second picture; the surfaces are freed either way before the result
    // is checked.
    bool ok = save(atlas, out / "Atlas/Demo.png") && save(picture, out / "Textures/DemoPicture.png");
    SDL_FreeSurface(atlas);
    SDL_FreeSurface(picture);
    if (!ok) return 1;

    // Written only after both pictures are saved. Names go in unescaped, so they must not contain
    // quotes or backslashes.
    std::ofstream table(out / "Atlas/Demo.json", std::ios::trunc);
    table << "{\n  \"kind\": \"atlas\",\n  \"image\": \"Demo.png\",\n  \"frames\": [\n";
    for (std::size_t i = 0; i < shapes.size(); i++) {
        const Frame& f = shapes[i].first;
        table << "    {\"name\": \"" << f.name << "\", \"rect\": [" << f.rect.x << ", " << f.rect.y << ", "
              << f.rect.w << ", " << f.rect.h << "]}" << (i + 1 < shapes.size() ? "," : "") << "\n";
    }
    table << "  ]\n}\n";
    // A failed open or an earlier failed write leaves the stream in a failed state, so this one
    // check covers them all.
    if (!table.flush()) {
        std::fprintf(stderr, "demo_atlas: cannot write %s\n", (out / "Atlas/Demo.json").string().c_str());
        return 1;
    }
    return 0;
}
