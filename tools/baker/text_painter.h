#pragma once

#include <cairo.h>

#include <map>
#include <mutex>
#include <string>

#include "tools/baker/color.h"

namespace bake {

struct TextStyle {
    Color fill{1, 1, 1, 1};
    Color outline{0.29, 0.2, 0.16, 1};
    double outlineWidth = 0;  // 0: no outline
    Color shadow{0, 0, 0, 0};
    double shadowDy = 0;
    double size = 40;  // the largest size; text shrinks to fit its box
    double lineGap = 1.18;
    double fitPad = -1;  // room kept free around the text; below 0: half the outline
};

/// Draws text through FreeType faces of one CJK font collection, one face per language form, so
/// Japanese, simplified and traditional Chinese get their own glyph shapes.
class TextPainter {
public:
    TextPainter() = default;
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    /// Opens the collection; the faces are picked by their family names. False with `error` set.
    bool open(const std::string& fontFile, std::string& error);

    /// Centres (possibly several lines of) text in the box, shrunk to fit it.
    /// `lang` is "ja", "en", "cns" or "cnt".
    void draw(cairo_t* cr, const std::string& lang, const std::string& text, double x, double y, double w,
              double h, const TextStyle& style);

private:
    cairo_font_face_t* face(const std::string& lang);

    void* library_ = nullptr;
    std::map<std::string, cairo_font_face_t*> faces_;
    std::mutex mutex_;  // FreeType faces are shared by the worker threads
};

}  // namespace bake
