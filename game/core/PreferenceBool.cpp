/*
 * Maps booleans to integer preferences; the key is looked up first because GetInt's fallback of 0
 * would read as false.
 */
#include "game/core/PreferenceBool.h"

#include "engine/prefs/Prefs.h"

namespace SDK::Extensions {

bool PreferenceBool::GetBool(std::string_view key, bool defaultValue) {
    if (!engine::Prefs::HasKey(key)) return defaultValue;
    return engine::Prefs::GetInt(key, 0) == 1;
}

void PreferenceBool::SetBool(std::string_view key, bool state) { engine::Prefs::SetInt(key, state ? 1 : 0); }

}  // namespace SDK::Extensions
