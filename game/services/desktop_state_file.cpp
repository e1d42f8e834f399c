#include "game/services/desktop_state_file.h"

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace st {
namespace {

// Far above what the plug-in writes; bounds what a damaged file can make us allocate.
constexpr std::uint64_t kMaxFileBytes = 64u << 20;

}  // namespace

nlohmann::json DesktopStateFile::load(const Check& check) {
    protectFile_ = false;
    if (file_.empty()) return nullptr;
    std::string bytes, error;
    std::string reason;
    switch (eng::readWholeFile(file_, bytes, error, kMaxFileBytes)) {
        case eng::FileRead::Missing: return nullptr;
        case eng::FileRead::Failed: reason = "cannot be read: " + error; break;
        case eng::FileRead::Ok:
            if (bytes.size() > kMaxFileBytes) {
                reason = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
                break;
            }
            if (auto document = nlohmann::json::parse(bytes, nullptr, false); document.is_discarded()) {
                reason = "is not JSON";
            } else if (std::string why = check(document); !why.empty()) {
                reason = "is malformed: " + why;
            } else {
                return document;
            }
            break;
    }
    std::filesystem::path aside;
    if (std::string why; !eng::moveAside(file_, aside, why)) {
        protectFile_ = true;
        eng::Log::error("desktop plug-in: the " + what_ + " file " + eng::inQuotes(file_.string()) + " " +
                        reason + ", and cannot be moved to " + eng::inQuotes(aside.string()) + ": " + why +
                        "; starting empty, not saving over it");
        return nullptr;
    }
    eng::Log::error("desktop plug-in: the " + what_ + " file " + eng::inQuotes(file_.string()) + " " +
                    reason + "; moved it to " + eng::inQuotes(aside.string()) + " and started empty");
    return nullptr;
}

bool DesktopStateFile::save(const nlohmann::json& document) {
    if (file_.empty()) return false;
    if (protectFile_) {
        eng::Log::error("desktop plug-in: not saving the " + what_ + " over " +
                        eng::inQuotes(file_.string()) + ", which could not be moved aside");
        return false;
    }
    std::string error;
    std::string bytes = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!eng::writeFileAtomically(file_, bytes, error)) {
        eng::Log::error("desktop plug-in: cannot save the " + what_ + " to " + eng::inQuotes(file_.string()) +
                        ": " + error);
        return false;
    }
    return true;
}

}  // namespace st
