#include "game/screens/ingame_coin_label.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "engine/core/scene_object.h"

namespace st {

std::optional<float> IngameCoinLabel::IconX(std::string_view text) {
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (ptr != end || text.empty()) return std::nullopt;
    // More digits than fit are more than 9999 all the same; a too negative count is not one.
    if (ec == std::errc::result_out_of_range)
        return text.front() == '-' ? std::nullopt : std::optional(200.0f);
    if (ec != std::errc()) return std::nullopt;
    if (n <= 9) return 300.0f;
    if (n <= 99) return 283.0f;
    if (n <= 999) return 251.0f;
    if (n <= 9999) return 229.0f;
    return 200.0f;
}

void IngameCoinLabel::onUpdate() {
    const eng::Label* label = _label.get();
    if (!label) return;
    // Anything but a count (a placeholder, an empty text) leaves the icon where it is.
    std::optional<float> x = IconX(label->text);
    if (!x) return;
    eng::Vec3 p = object().localPosition();
    p.x = *x;
    object().setLocalPosition(p);
}

}  // namespace st
