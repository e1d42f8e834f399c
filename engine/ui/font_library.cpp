/*
 * Finds one font file among a list of candidates and hands out SDL_ttf handles for it, one per
 * face of a collection, resized at each request. font() is the way in: it starts SDL_ttf on first
 * use, lets openFirst choose the file, and from then on opens further faces from that same path. A
 * failure to start or to find a file is remembered in failed_, so it is logged once and not
 * retried. faces_ maps a face number to a handle, while owned_ holds each handle once for closing.
 */
#include "engine/ui/font_library.h"

#include <SDL_ttf.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace eng {
namespace {

constexpr int kOpenSize = 32;

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the subtraction is unsigned and would wrap for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

FontLibrary::FontLibrary(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {}

FontLibrary::~FontLibrary() {
    // Closes through owned_, since faces_ can hold one handle under two numbers and would close it
    // twice. Fonts must be closed before TTF_Quit.
    for (TTF_Font* font : owned_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

FontLibrary& FontLibrary::shared() {
    // Built at the first call, so a later change of ST_FONT has no effect on it.
    static FontLibrary library(defaultCandidates());
    return library;
}

std::vector<std::string> FontLibrary::defaultCandidates() {
    if (const char* env = std::getenv("ST_FONT"); env && *env) return {env};
    return {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc"};
}

FontLibrary& FontLibrary::sharedBold() {
    static FontLibrary library(boldCandidates());
    return library;
}

std::vector<std::string> FontLibrary::boldCandidates() {
    std::vector<std::string> out;
    // Unlike ST_FONT in defaultCandidates, this file only goes first; the known places stay behind
    // it as fallbacks.
    if (const char* env = std::getenv("ST_FONT_BOLD"); env && *env) out.push_back(env);
    for (const char* folder : {"/usr/share/fonts/opentype/noto/", "/usr/share/fonts/noto-cjk/",
                               "/usr/share/fonts/google-noto-cjk/", "/usr/share/fonts/truetype/noto/"})
        out.push_back(std::string(folder) + "NotoSansCJK-Bold.ttc");
    for (auto& regular : defaultCandidates()) out.push_back(regular);
    return out;
}

int FontLibrary::faceFor(const std::string& language) {
    // Faces of the collection: 0 Japanese, 1 Korean, 2 simplified Chinese, 3 traditional Chinese.
    if (language == "ko") return 1;
    if (language == "zh-Hans" || language == "zh") return 2;
    if (language == "zh-Hant") return 3;
    return 0;
}

TTF_Font* FontLibrary::openFirst(int& face) {
    for (const auto& candidate : candidates_) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        bool isCollection = endsWith(candidate, ".ttc") || endsWith(candidate, ".TTC");
        // A file with a single font has only face 0; writing it back through the reference makes
        // font() store the handle under 0.
        if (!isCollection) face = 0;
        TTF_Font* opened = TTF_OpenFontIndex(candidate.c_str(), kOpenSize, face);
        if (!opened && face != 0) {
            face = 0;
            opened = TTF_OpenFontIndex(candidate.c_str(), kOpenSize, 0);
        }
        if (opened) {
            path_ = candidate;
            collection_ = isCollection;
            return opened;
        }
    }
    std::string tried;
    for (const auto& c : candidates_) tried += (tried.empty() ? "" : ", ") + c;
    Log::error("no font for labels (tried " + tried +
               "); install fonts-noto-cjk or set ST_FONT to a font file; labels draw nothing");
    failed_ = true;
    return nullptr;
}

TTF_Font* FontLibrary::font(int pixelSize, const std::string& language) {
    if (failed_ || pixelSize <= 0) return nullptr;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::error(std::string("cannot start the font renderer: ") + TTF_GetError() +
                       "; labels draw nothing");
            failed_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    // Until a file is open it is unknown whether it is a collection, so the language's face is
    // requested ("ko" gives 1) and openFirst may lower it to 0.
    int face = collection_ || path_.empty() ? faceFor(language) : 0;
    auto it = faces_.find(face);
    if (it == faces_.end()) {
        const auto began = std::chrono::steady_clock::now();
        TTF_Font* opened =
            path_.empty() ? openFirst(face) : TTF_OpenFontIndex(path_.c_str(), kOpenSize, face);
        Log::timing(
            "font face " + std::to_string(face) + " of " + path_ + " opened in " +
            std::to_string(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count()) +
            " ms");
        if (failed_) return nullptr;
        if (opened) {
            owned_.push_back(opened);
        } else if (!owned_.empty()) {
            opened = owned_.front();  // a collection without that face: its first one will do
        } else {
            return nullptr;
        }
        // A borrowed first face is stored under the wanted number too, so the failed opening is
        // not repeated at the next request.
        it = faces_.emplace(face, opened).first;
    }
    TTF_Font* f = it->second;
    // One handle serves every size of a face: a pointer returned earlier changes size here too, so
    // finish with one size before asking for another.
    if (TTF_SetFontSize(f, pixelSize) != 0) return nullptr;
    return f;
}

int FontLibrary::textWidth(const std::string& text, int pixelSize, const std::string& language) {
    TTF_Font* face = text.empty() || pixelSize <= 0 ? nullptr : font(pixelSize, language);
    int w = 0, h = 0;
    if (!face || TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace eng
