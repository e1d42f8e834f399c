/*
 * Resolves '/'-separated resource paths, given without extension, to files under the content
 * roots, and loads each as an asset shared through a cache. loadAs checks the path, tries the
 * cache, picks a loader by type and lets locate find the file that loader reads. The cache is
 * keyed by path alone, so a cached path answers for one kind of asset only. Failures come back as
 * null with a message and are not cached, so the next request tries again.
 */
#include "engine/assets/resources.h"

#include <chrono>
#include <set>

#include "engine/core/files.h"

namespace eng {

Resources::Resources(Engine& engine) : engine_(engine) {}

bool Resources::isValidPath(const std::string& path) {
    // An embedded null character would cut the name short once it reaches the operating system.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // With <=, a trailing slash still yields a last, empty part: for "a/" start becomes 2, equal
    // to the size, and the path is refused.
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Root order outranks extension order: all extensions are tried in one root before the next.
// Returns an empty path if nothing matches.
std::filesystem::path Resources::locate(const std::string& path,
                                        const std::vector<std::string>& extensions) const {
    if (!isValidPath(path)) return {};
    std::error_code ec;
    for (const auto& root : roots_)
        for (const auto& ext : extensions) {
            auto candidate = root / (path + ext);
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    return {};
}

std::vector<std::string> Resources::listFolder(const std::string& folder) const {
    // The set sorts the names and merges a file present in several roots into one entry.
    std::set<std::string> found;
    if (!isValidPath(folder)) return {};
    std::error_code ec;
    for (const auto& root : roots_) {
        auto dir = root / folder;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            auto rel = it->path().lexically_relative(root);
            // Gives the form loadAs takes: "Prefab/Cloud.json" is listed as "Prefab/Cloud".
            rel.replace_extension();
            found.insert(rel.generic_string());
        }
    }
    return {found.begin(), found.end()};
}

std::shared_ptr<Asset> Resources::loadAs(std::type_index type, bool isSettings, const std::string& path,
                                         std::string& error, const std::function<bool(const Asset&)>& isT) {
    if (!isValidPath(path)) {
        error = "resource path '" + path + "' is not valid (relative, '/'-separated, without '.' or '..')";
        return nullptr;
    }
    if (auto it = cache_.find(path); it != cache_.end()) {
        if (isT(*it->second)) return it->second;
        error = "resource '" + path + "' is not of the kind asked for";
        return nullptr;
    }
    auto entry = loaders_.find(type);
    // Settings types without a loader of their own share the one registered for SettingsAsset.
    if (entry == loaders_.end() && isSettings) entry = loaders_.find(typeid(SettingsAsset));
    if (entry == loaders_.end()) {
        error = "resource '" + path + "': no loader for that kind of asset";
        return nullptr;
    }
    auto file = locate(path, entry->second.extensions);
    if (file.empty()) {
        std::string where;
        for (const auto& r : roots_) where += (where.empty() ? "" : ", ") + r.string();
        error = "resource '" + path + "' not found under the content folders (" + where + ")";
        return nullptr;
    }
    const auto began = std::chrono::steady_clock::now();
    noteContentRead(file);
    auto asset = entry->second.loader(file, error);
    // Counted before the result is checked, so failed loads show up too.
    Reads& read = reads_[path];
    read.count++;
    read.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!asset) return nullptr;
    if (!isT(*asset)) {
        error = "resource '" + path + "' is not of the kind asked for";
        return nullptr;
    }
    asset->path_ = path;
    asset->file_ = file.string();
    cache_[path] = asset;
    return asset;
}

void Resources::releaseUnused() {
    // A use count of 1 means only the cache holds the asset. One held by another asset that is
    // erased later in this pass stays until the next call.
    for (auto it = cache_.begin(); it != cache_.end();)
        it = it->second.use_count() == 1 && !it->second->keptOnceRead() ? cache_.erase(it) : std::next(it);
}

}  // namespace eng
