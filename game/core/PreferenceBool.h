#pragma once
#include <string_view>

namespace SDK::Extensions {

// Booleans in the preference store: 1 is true, any other stored number false, absent the default.
class PreferenceBool {
public:
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool state);
};

}  // namespace SDK::Extensions
