#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/assets/registry.h"
#include "game/data/util/enum_utility.h"

namespace st {

/// Which flow the game follows; the values are single bits.
enum class GameType : std::int32_t {
    Mini = 1,
    ModeSelect = 2,
    LevelSelect = 4,
};

template <>
struct EnumValues<GameType> {
    static constexpr std::array<std::pair<GameType, std::string_view>, 3> kValues = {{
        {GameType::Mini, "Mini"},
        {GameType::ModeSelect, "ModeSelect"},
        {GameType::LevelSelect, "LevelSelect"},
    }};
};

}  // namespace st

namespace eng {

/// Only the three game types load from content; any other number is a load error.
template <>
struct FieldCodec<st::GameType> {
    static bool read(const nlohmann::json& v, st::GameType& out, LoadContext& ctx) {
        if (v.is_number_integer())
            for (const auto& [value, name] : st::EnumValues<st::GameType>::kValues)
                if (v.get<std::int64_t>() == static_cast<std::int64_t>(value)) {
                    out = value;
                    return true;
                }
        return ctx.fail("expected a game type, 1 (Mini), 2 (ModeSelect) or 4 (LevelSelect), got " + v.dump());
    }
    static nlohmann::json write(st::GameType v, SaveContext&) { return static_cast<std::int64_t>(v); }
};

}  // namespace eng
