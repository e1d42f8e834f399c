/*
 * Opens a font file through FreeType, wraps one face per language form for cairo, and draws
 * centred, outlined, shadowed text with them. open must succeed before draw, because face() falls
 * back on the "ja" entry. draw first shrinks the font until the lines fit, then gathers all glyphs
 * in one path and paints it as shadow, outline and fill. The faces are shared, so a mutex lets one
 * draw run at a time.
 */
#include "tools/baker/text_painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <sstream>
#include <vector>

#include "tools/baker/paint.h"

namespace bake {

// The cache reset affects the whole process, so no cairo drawing may be under way when a painter
// is destroyed.
TextPainter::~TextPainter() {
    // Several languages may point to one face, but each entry holds its own reference, so one
    // destroy per entry balances.
    for (auto& [lang, f] : faces_) cairo_font_face_destroy(f);
    // Cairo caches faces; emptying its caches runs the FT_Done_Face hooks before the library goes.
    cairo_debug_reset_static_data();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Cairo compares the address of this key, so its content does not matter.
static const cairo_user_data_key_t kFaceKey{};

bool TextPainter::open(const std::string& fontFile, std::string& error) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error = "FreeType could not start";
        return false;
    }
    // Stored before anything else can fail, so the destructor releases the library even after a
    // failed open.
    library_ = lib;
    FT_Face first = nullptr;
    // Index -1 loads no usable face; it just reports how many the file holds.
    if (FT_New_Face(lib, fontFile.c_str(), -1, &first) != 0) {
        error = "cannot open the font '" + fontFile + "'";
        return false;
    }
    long count = first->num_faces;
    FT_Done_Face(first);
    // Regional faces of a CJK collection; a font with one face serves every language.
    const std::pair<const char*, const char*> wanted[] = {{"ja", " JP"}, {"cns", " SC"}, {"cnt", " TC"}};
    for (long i = 0; i < count; ++i) {
        FT_Face f = nullptr;
        if (FT_New_Face(lib, fontFile.c_str(), i, &f) != 0) continue;
        std::string family = f->family_name ? f->family_name : "";
        // With a single face the name is not looked at; it becomes "ja" at once.
        std::string lang = count == 1 ? "ja" : "";
        // A family name ending in " JP" is taken for "ja", and so on. The first match per language
        // wins and families with "Mono" in the name are passed over.
        for (auto [l, tag] : wanted)
            if (lang.empty() && !faces_.count(l) && family.find("Mono") == std::string::npos &&
                family.size() >= 3 && family.compare(family.size() - 3, 3, tag) == 0)
                lang = l;
        if (lang.empty()) {
            FT_Done_Face(f);
            continue;
        }
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(f, 0);
        // Cairo does not own the FT_Face, so this hook closes it when the last reference to the
        // cairo face goes.
        cairo_font_face_set_user_data(cf, &kFaceKey, f,
                                      [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
        faces_[lang] = cf;
    }
    if (!faces_.count("ja")) {
        error = "the font '" + fontFile + "' has no Japanese face";
        return false;
    }
    // Missing languages share the Japanese face. "en" is never assigned above, so it always does.
    for (const char* lang : {"cns", "cnt", "en"})
        if (!faces_.count(lang)) faces_[lang] = cairo_font_face_reference(faces_["ja"]);
    return true;
}

cairo_font_face_t* TextPainter::face(const std::string& lang) {
    auto it = faces_.find(lang);
    return it == faces_.end() ? faces_.at("ja") : it->second;
}

// A trailing newline adds no empty line. Empty text still gives one line, which keeps the unsigned
// lines.size() - 1 in draw from wrapping round.
static std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    if (lines.empty()) lines.push_back("");
    return lines;
}

void TextPainter::draw(cairo_t* cr, const std::string& lang, const std::string& text, double x, double y,
                       double w, double h, const TextStyle& style) {
    std::lock_guard lock(mutex_);
    auto lines = splitLines(text);
    cairo_save(cr);
    cairo_set_font_face(cr, face(lang));
    double size = style.size;
    // Half the outline lies outside the glyphs, so an outline of 6 reserves 4 on each side by
    // default.
    double pad = style.fitPad >= 0 ? style.fitPad : style.outlineWidth / 2 + 1;
    // Shrink until every line fits the width and the block fits the height.
    for (int guard = 0; guard < 60; ++guard) {
        cairo_set_font_size(cr, size);
        double widest = 0;
        for (const auto& l : lines) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, l.c_str(), &e);
            widest = std::max(widest, e.width);
        }
        // Two lines at size 40 with gap 1.18 need 40 * 2.18 = 87.2 pixels, plus any downward
        // shadow.
        double tall = size * (1 + style.lineGap * (lines.size() - 1)) + std::max(0.0, style.shadowDy);
        if (widest + 2 * pad <= w && tall + 2 * pad <= h) break;
        size *= 0.95;
    }
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double lineStep = size * style.lineGap;
    // One line of size 40 in a box 100 high, without a shadow, gets its baseline at 30 + 34.4 =
    // 64.4. Capitals 28.8 high then span 35.6 to 64.4, centred on 50.
    double block = size + lineStep * (lines.size() - 1);
    // Cap height sits near 0.72 em in these faces; centre on that rather than on ascent + descent.
    double baseline0 = y + (h - block) / 2 + size * 0.86 - std::max(0.0, style.shadowDy) / 2;
    cairo_new_path(cr);
    for (size_t i = 0; i < lines.size(); ++i) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, lines[i].c_str(), &e);
        // Taking off the bearing centres the visible ink, not the pen position.
        double bx = x + (w - e.width) / 2 - e.x_bearing;
        cairo_move_to(cr, bx, baseline0 + i * lineStep);
        cairo_text_path(cr, lines[i].c_str());
    }
    // Stroking and filling use up the current path, so a copy is kept for all layers. It must be
    // destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow.a > 0 && style.shadowDy != 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, style.shadowDy);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        setColor(cr, style.shadow);
        // The shadow is stroked as well as filled, so it has the same silhouette as the outlined
        // text.
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Goes before the fill, which covers the inner half of the stroke and keeps the letters at
    // full weight.
    if (style.outlineWidth > 0) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        setColor(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

}  // namespace bake
