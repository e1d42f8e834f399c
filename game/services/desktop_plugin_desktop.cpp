#include "game/services/desktop_plugin.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace st {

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
    std::filesystem::copy_file(imagePath, folder / (stem + ".png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        eng::Log::warning("desktop plug-in: cannot keep the shared picture " + imagePath + ": " +
                          ec.message());
    else
        keptPicture = std::string(kSharesFolder) + "/" + stem + ".png";
    std::filesystem::path textFile = folder / (stem + ".txt");
    std::ofstream out(textFile, std::ios::binary);
    out << text << std::flush;
    if (!out) eng::Log::warning("desktop plug-in: cannot write " + eng::inQuotes(textFile.string()));
    return keptPicture;
}

void DesktopPlugin::writeAnalytics(const std::string& event, const std::string& line) {
    std::filesystem::path file = dataFile(kAnalyticsFile);
    if (file.empty()) return;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line << "\n" << std::flush;
    if (!out)
        eng::Log::warning("desktop plug-in: cannot write the event " + eng::inQuotes(event) + " to " +
                          eng::inQuotes(file.string()));
}

}  // namespace st
