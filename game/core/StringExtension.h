#pragma once
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace SDK::Extensions {

class StringExtension {
public:
    // Composite formatting with numbered placeholders: Formatted("Level {0}", 12) == "Level 12".
    template <class... A>
    static std::string Formatted(std::string_view format, const A&... args) {
        return engine::Log::Format(format, args...);
    }
};

}  // namespace SDK::Extensions
