#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/files.h"
#include "tools/synth/sound.h"

namespace synth {

/// Writes a 16-bit PCM WAV file. It goes to a temporary name first, so an interrupted build never
/// leaves a truncated clip that looks up to date.
inline bool writeWav(const std::filesystem::path& file, const Clip& clip, std::string& error) {
    std::string bytes;
    auto u16 = [&](std::uint32_t v) {
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    auto channels = static_cast<std::uint32_t>(clip.channels.size());
    auto data = static_cast<std::uint32_t>(clip.frames() * channels * 2);
    bytes += "RIFF";
    u32(36 + data);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);  // integer PCM
    u16(channels);
    u32(kRate);
    u32(kRate * channels * 2);
    u16(channels * 2);
    u16(16);
    bytes += "data";
    u32(data);
    for (std::size_t i = 0; i < clip.frames(); i++)
        for (const auto& ch : clip.channels) {
            double s = std::clamp(static_cast<double>(ch[i]), -1.0, 1.0);
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0))));
        }

    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Whole or not at all, and never through a link left or planted at the temporary name.
    if (!eng::writeFileAtomically(file, bytes, error)) {
        error = "cannot write " + file.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace synth
