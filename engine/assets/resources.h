#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

class Engine;

/// Loads content by resource path ("Atlas/Atlas_001", "Prefab/Pattern/Pattern_3",
/// "Data/ProjectSetting", "Audio/SE/SE_Tap"): the path names a file below one of the resource
/// roots, without its extension. Roots are searched in order; the first that has the file wins.
/// Loaded assets are cached by path and shared.
class Resources : public EngineService {
public:
    /// Reads one file into an asset; sets `error` and returns null on failure.
    using Loader =
        std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

    explicit Resources(Engine& engine);
    /// The engine's resources.
    static Resources& of(Engine& engine) { return engine.service<Resources>(); }

    void setRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    /// Registers how files with these extensions (".json", ".wav", ...) become assets of class T.
    /// JSON content is told apart by its "kind".
    template <class T>
    void registerLoader(std::vector<std::string> extensions, Loader loader) {
        loaders_[typeid(T)] = {std::move(extensions), std::move(loader)};
    }

    /// The asset at `path`, or null with `error` set (a missing file, a malformed one, one of
    /// another kind).
    template <class T>
    std::shared_ptr<T> tryLoad(const std::string& path, std::string& error) {
        auto asset = loadAs(typeid(T), std::is_base_of_v<SettingsAsset, T>, path, error,
                            [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; });
        return std::dynamic_pointer_cast<T>(asset);
    }

    /// Like tryLoad; a failure is logged as an error and gives null.
    template <class T>
    std::shared_ptr<T> load(const std::string& path) {
        std::string error;
        auto asset = tryLoad<T>(path, error);
        if (!asset) Log::error(error);
        return asset;
    }

    /// Every asset of class T under `folder` (and its subfolders), sorted by path. A file there
    /// that is not of class T, or that fails to load, is reported in `errors`.
    template <class T>
    std::vector<std::shared_ptr<T>> loadAll(const std::string& folder,
                                            std::vector<std::string>* errors = nullptr) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& path : listFolder(folder)) {
            std::string error;
            auto asset = tryLoad<T>(path, error);
            if (asset)
                out.push_back(asset);
            else if (errors)
                errors->push_back(error);
        }
        return out;
    }

    /// Resource paths (without extensions) of every file under `folder`, sorted, each once.
    std::vector<std::string> listFolder(const std::string& folder) const;
    /// The file behind a resource path with one of these extensions, or empty.
    std::filesystem::path locate(const std::string& path, const std::vector<std::string>& extensions) const;
    /// Forgets cached assets nothing else holds, but those kept once read (atlases, clips).
    void releaseUnused();
    void clear() { cache_.clear(); }
    /// The cached assets of class T, by path.
    template <class T>
    std::vector<std::shared_ptr<T>> cached() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& [path, asset] : cache_)
            if (auto t = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(t));
        return out;
    }
    /// Files read into assets so far: it changes whenever something new was loaded.
    std::uint64_t loadsSoFar() const { return loads_; }

    /// How often a file was read into an asset, by resource path, and the time it took: a path read
    /// more than once was forgotten and loaded again.
    struct Reads {
        int count = 0;
        double seconds = 0;
    };
    const std::map<std::string, Reads>& reads() const { return reads_; }

    /// A resource path stays inside the roots: relative, '/'-separated, no "." or ".." parts.
    static bool isValidPath(const std::string& path);

private:
    std::shared_ptr<Asset> loadAs(std::type_index type, bool isSettings, const std::string& path,
                                  std::string& error, const std::function<bool(const Asset&)>& isT);

    struct LoaderEntry {
        std::vector<std::string> extensions;
        Loader loader;
    };

    [[maybe_unused]] Engine& engine_;
    std::vector<std::filesystem::path> roots_;
    std::map<std::type_index, LoaderEntry> loaders_;
    std::map<std::string, std::shared_ptr<Asset>> cache_;  // by "path" (one asset per path)
    std::map<std::string, Reads> reads_;
    std::uint64_t loads_ = 0;
};

}  // namespace eng
