#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace st {

/// The names and values of a game enumeration, in value order. Each enumeration that EnumUtility
/// serves specialises this next to its declaration:
///   template <> struct EnumValues<GameType> {
///       static constexpr std::array<std::pair<GameType, std::string_view>, 3> kValues = {...};
///   };
template <class T>
struct EnumValues;

/// What the game asks of its enumerations by name and number.
template <class T>
struct EnumUtility {
    /// The number of values.
    static int GetTypeNum() { return static_cast<int>(values().size()); }

    /// Calls `action` with each value, in value order.
    template <class Action>
    static void ExcuteActionInAllValue(Action action) {
        for (const auto& [value, name] : values()) action(value);
    }

    /// Whether a value has the name `tagetKey` (exact comparison).
    static bool ContainsKey(std::string_view tagetKey) { return KeyToType(tagetKey).has_value(); }

    /// The value of that name; nothing for a name the enumeration does not have.
    static std::optional<T> KeyToType(std::string_view targetKey) {
        for (const auto& [value, name] : values())
            if (name == targetKey) return value;
        return std::nullopt;
    }

    /// The value of that number, as a cast: a number the enumeration does not name still converts.
    static T NoToType(int targetNo) { return static_cast<T>(targetNo); }

private:
    static constexpr const auto& values() {
        static_assert(inValueOrder(), "EnumValues must list the values in ascending order");
        return EnumValues<T>::kValues;
    }
    static constexpr bool inValueOrder() {
        const auto& v = EnumValues<T>::kValues;
        for (std::size_t i = 1; i < v.size(); i++)
            if (!(v[i - 1].first < v[i].first)) return false;
        return true;
    }
};

}  // namespace st
