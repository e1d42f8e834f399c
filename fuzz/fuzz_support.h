#pragma once

// What the targets share: a scratch folder of their own, quiet logs and a hard stop on a broken promise.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"

namespace fuzz {

/// Aborts, naming the promise, so libFuzzer keeps the input.
inline void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

/// A folder under the system's temporary folder for the life of the process; everything a target
/// writes goes below it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stacktumble-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

    /// Writes `bytes` to a file below the folder, making folders on the way.
    std::filesystem::path write(const std::string& rel, std::string_view bytes) const {
        std::filesystem::path file = path_ / rel;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        check(static_cast<bool>(out.flush()), "writing to the scratch folder");
        return file;
    }
    /// Removes everything in the folder, keeping the folder.
    void empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::filesystem::path path_;
};

/// The log goes nowhere unless FUZZ_LOG is set: millions of inputs each log their fault.
inline void quietLog() {
    if (!std::getenv("FUZZ_LOG")) eng::Log::setStderr(false);
}

/// The standard CRC-32 (IEEE, reflected), for inputs that must carry a valid checksum to reach the
/// decoding that follows it.
inline std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

}  // namespace fuzz
