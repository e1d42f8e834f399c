#include "engine/platform/system.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace eng {
namespace {

EM_JS(char*, stJsLanguage, (), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var size = lengthBytesUTF8(tag) + 1;
    var out = _malloc(size);
    stringToUTF8(tag, out, size);
    return out;
});

}  // namespace

std::string installedContentDir() { return {}; }

std::string defaultDataDir() { return "/stacktumble"; }

std::string deviceLanguage() {
    char* tag = stJsLanguage();
    std::string language = languageFromTag(tag ? tag : "");
    std::free(tag);
    return language;
}

// The browser's console has the log.
void openRunLog(const std::string& dataDir) { (void)dataDir; }

}  // namespace eng
