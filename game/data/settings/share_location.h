/*
 * Lists the places a share starts from, the keys of ProjectSetting's share texts, and pairs each
 * with its name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/data/util/enum_utility.h"

namespace st {

/// Where a share starts; each place has its own share text.
enum class ShareLocation : std::int32_t {
    Title = 0,
    Result = 1,
    Clear = 2,
    Miss = 3,
    MissionClear = 4,
    MissionMiss = 5,
};

template <>
struct EnumValues<ShareLocation> {
    // The array size must follow the rows: a size too large leaves zeroed entries that read as
    // Title.
    static constexpr std::array<std::pair<ShareLocation, std::string_view>, 6> kValues = {{
        {ShareLocation::Title, "Title"},
        {ShareLocation::Result, "Result"},
        {ShareLocation::Clear, "Clear"},
        {ShareLocation::Miss, "Miss"},
        {ShareLocation::MissionClear, "MissionClear"},
        {ShareLocation::MissionMiss, "MissionMiss"},
    }};
};

}  // namespace st
