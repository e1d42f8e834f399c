#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

namespace eng {

/// The one font labels use, opened once at each pixel size asked for. It must cover Japanese,
/// Chinese, Korean and Latin text: the Noto Sans CJK collection, found at known places, or the
/// file named by the ST_FONT environment variable. Without it labels draw nothing.
class FontLibrary {
public:
    /// Tries `candidates` in order; the first file that opens wins.
    explicit FontLibrary(std::vector<std::string> candidates);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The process's library over defaultCandidates().
    static FontLibrary& shared();
    /// ST_FONT alone when it is set, else the known places of the Noto Sans CJK collection.
    static std::vector<std::string> defaultCandidates();
    /// The library of the bold face (the regular files close the list, so text still shows).
    static FontLibrary& sharedBold();
    static std::vector<std::string> boldCandidates();
    /// The face of a font collection that draws `language` in its own style (Japanese unless the
    /// language is Korean or Chinese).
    static int faceFor(const std::string& language);

    /// The font at `pixelSize` for `language`, or null when no font file opens (logged once).
    TTF_Font* font(int pixelSize, const std::string& language);
    /// How many pixels wide `text` draws at `pixelSize` for `language`; 0 without a font.
    int textWidth(const std::string& text, int pixelSize, const std::string& language);
    /// The font file in use; empty until a font has opened.
    const std::string& path() const { return path_; }

private:
    TTF_Font* openFirst(int& face);

    std::vector<std::string> candidates_;
    std::string path_;
    bool collection_ = false;
    bool failed_ = false;
    bool ttfStarted_ = false;
    std::map<int, TTF_Font*> faces_;  // by the face asked for
    std::vector<TTF_Font*> owned_;
};

}  // namespace eng
