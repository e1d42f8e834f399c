#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace st {

/// One JSON file of the desktop plug-in's state in the data folder. A missing file is an empty
/// state; a file that cannot be read, is not JSON or is not what `check` accepts is moved aside to
/// "<name>.corrupt-YYYYMMDD-HHMMSS" (logged, never deleted) and the state starts empty. If it cannot
/// even be moved, it is left as it is and never saved over. Saves are atomic. An empty path keeps
/// the state in memory only.
class DesktopStateFile {
public:
    /// Why a document is not a valid state: "" when it is.
    using Check = std::function<std::string(const nlohmann::json&)>;

    DesktopStateFile(std::filesystem::path file, std::string what)
        : file_(std::move(file)), what_(std::move(what)) {}

    /// The stored document, or null for an empty state.
    nlohmann::json load(const Check& check);
    /// False, logged, when it cannot be written.
    bool save(const nlohmann::json& document);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::string what_;  // "leaderboards", for the log
    bool protectFile_ = false;
};

}  // namespace st
