#include "tools/baker/app_icon.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <system_error>

#include "tools/baker/atlas_writer.h"
#include "tools/baker/paint.h"

namespace bake {
namespace {

// Drawn in a 512-unit square: the day sky on a rounded tile, a two-floor candy tower and the first
// character standing on it, as a play looks.
constexpr double kUnits = 512;

bool paintAppIcon(cairo_t* cr, const Library& lib, double size, std::string& error) {
    cairo_save(cr);
    cairo_scale(cr, size / kUnits, size / kUnits);
    auto tile = [](cairo_t* c) { roundedRect(c, 8, 8, kUnits - 16, kUnits - 16, 96); };
    fillGradient(cr, tile, Color::hex("#8FD0FF"), Color::hex("#61BAFF"), 8, kUnits - 8);
    edgeBand(cr, tile, 0, 10, Color::hex("#FFFFFF").withAlpha(0.35));
    innerStroke(cr, tile, Color::hex("#2D688C"), 10);

    // Five cells (320 units) make a floor; the tower is scaled to fill most of the tile's width.
    const double k = 1.25, left = (kUnits - 320 * k) / 2, floor = 70 * k, ground = kUnits - 40;
    struct Piece {
        const char* code;
        int variant;
        double cell, row;
    };
    const Piece pieces[] = {
        {"i3", 3, 0, 0}, {"i2", 4, 3, 0}, {"i2", 2, 0, 1}, {"i", 1, 2, 1}, {"i2", 3, 3, 1}};
    bool ok = true;
    for (const Piece& p : pieces) {
        cairo_save(cr);
        cairo_translate(cr, left + p.cell * 64 * k, ground - (p.row + 1) * floor);
        cairo_scale(cr, k, k);
        ok = ok && paintBlock(cr, lib, 1, p.code, p.variant, std::string("icon") + p.code, error);
        cairo_restore(cr);
    }
    const double body = 200;
    cairo_save(cr);
    cairo_translate(cr, (kUnits - body) / 2, ground - 2 * floor - body * 0.92);
    ok = ok && paintCharacter(cr, lib, 1, body, error);
    cairo_restore(cr);
    cairo_restore(cr);
    return ok;
}

}  // namespace

bool writeAppIcons(const std::filesystem::path& dir, const Library& lib, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir.string() + ": " + ec.message();
        return false;
    }
    for (int size : kIconSizes) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        bool ok = paintAppIcon(cr, lib, size, error);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        ok = ok && writePng(surface, dir / (std::to_string(size) + ".png"), error);
        cairo_surface_destroy(surface);
        if (!ok) return false;
    }
    // Written aside and moved into place, as the PNGs are, so a failed run leaves no half icon.
    const std::filesystem::path svg = dir / "scalable.svg", tmp = dir / "scalable.svg.tmp";
    cairo_surface_t* surface = cairo_svg_surface_create(tmp.c_str(), kUnits, kUnits);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    bool ok = paintAppIcon(cr, lib, kUnits, error);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (ok && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + svg.string() + ": " + cairo_status_to_string(cairo_surface_status(surface));
        ok = false;
    }
    cairo_surface_destroy(surface);
    if (ok) std::filesystem::rename(tmp, svg, ec);
    if (ok && ec) {
        error = "cannot write " + svg.string() + ": " + ec.message();
        ok = false;
    }
    if (!ok) std::filesystem::remove(tmp, ec);
    return ok;
}

}  // namespace bake
