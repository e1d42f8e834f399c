#pragma once

#include <cstdint>

namespace st {

/// The block skins: skin 1 is owned from the start, the others are bought.
struct SkinRule {
    static constexpr std::int32_t MAX_NUMBER_STAGE = 4;
    static constexpr std::int32_t PRICE = 200;
    /// Buying skin s (above 1) grants character s + CHARACTER_OFFSET.
    static constexpr std::int32_t CHARACTER_OFFSET = 44;
};

}  // namespace st
