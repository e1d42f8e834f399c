#include "game/services/desktop_plugin.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/append_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace st {
namespace {

// Far above any screen's picture; bounds what a wrong file can make us read.
constexpr std::uint64_t kMaxSharedPictureBytes = 64u << 20;

}  // namespace

std::string DesktopPlugin::keepShare(const std::string& text, const std::string& imagePath) {
    // The web page cannot take a picture, so the pair is kept where the player can find it.
    std::filesystem::path folder = imagePath.empty() ? std::filesystem::path() : dataFile(kSharesFolder);
    if (folder.empty()) return "";
    std::string keptPicture;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int n = 1;
    while (std::filesystem::exists(folder / ("share-" + std::to_string(n) + ".txt"), ec)) n++;
    std::string stem = "share-" + std::to_string(n);
    // Read without waiting on a pipe in the picture's place; both written whole, never through a link.
    std::string picture, error;
    eng::FileRead read = eng::readWholeFile(imagePath, picture, error, kMaxSharedPictureBytes);
    if (read == eng::FileRead::Missing) error = "it is missing";
    if (read == eng::FileRead::Ok && picture.size() > kMaxSharedPictureBytes)
        error = "it is larger than " + std::to_string(kMaxSharedPictureBytes) + " bytes";
    if (error.empty()) eng::writeFileAtomically(folder / (stem + ".png"), picture, error);
    if (!error.empty())
        eng::Log::warning("desktop plug-in: cannot keep the shared picture " + imagePath + ": " + error);
    else
        keptPicture = std::string(kSharesFolder) + "/" + stem + ".png";
    std::filesystem::path textFile = folder / (stem + ".txt");
    if (std::string why; !eng::writeFileAtomically(textFile, text, why))
        eng::Log::warning("desktop plug-in: cannot write " + eng::inQuotes(textFile.string()) + ": " + why);
    return keptPicture;
}

void DesktopPlugin::writeAnalytics(const std::string& event, const std::string& line) {
    std::filesystem::path file = dataFile(kAnalyticsFile);
    if (file.empty()) return;
    // Opened for each event, so a pipe or a link put there meanwhile is refused at once; kept to
    // its cap, the older part as "analytics.jsonl.1".
    eng::AppendFile analytics(file, kAnalyticsCapBytes);
    std::string why;
    if (analytics.append(line + "\n", why) || analyticsWarned_) return;
    analyticsWarned_ = true;
    eng::Log::warning("desktop plug-in: cannot write the event " + eng::inQuotes(event) + " to " +
                      eng::inQuotes(file.string()) + ": " + why +
                      "; events that cannot be written are dropped, with no further warning");
}

}  // namespace st
