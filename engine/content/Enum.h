#pragma once
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Name table of an enumeration used by content files: enums are stored by name.
template <class E>
struct EnumTable {
    std::vector<std::pair<E, std::string_view>> entries;
    bool FromName(std::string_view name, E& out) const {
        for (auto& [v, n] : entries)
            if (n == name) {
                out = v;
                return true;
            }
        return false;
    }
    std::string_view ToName(E v) const {
        for (auto& [value, n] : entries)
            if (value == v) return n;
        return {};
    }
};

// Specialised for every serialisable enum through TT_ENUM below.
template <class E>
const EnumTable<E>& EnumNames();

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>(); };

}  // namespace engine

// TT_ENUM(ns::eColor, {ns::eColor::Red, "Red"}, {ns::eColor::Blue, "Blue"}) at namespace scope.
#define TT_ENUM(E, ...)                                   \
    template <>                                           \
    inline const ::engine::EnumTable<E>& ::engine::EnumNames<E>() { \
        static const ::engine::EnumTable<E> table{{__VA_ARGS__}};    \
        return table;                                     \
    }
