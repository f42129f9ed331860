/*
 * Clamps on reading only; the stored number itself is not corrected.
 */
#include "game/core/StoredNumber.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace SDK::Savings {

int StoredNumber::Read(std::string_view key, int fallback, int min, int max) {
    int stored = engine::Prefs::GetInt(key, fallback);
    // In a range of 0..100, -3 reads as 0 and 250 as 100. The fallback is clamped too, and min
    // must not exceed max.
    int valid = std::clamp(stored, min, max);
    if (valid != stored)
        engine::Log::Warning("Stored {0} is {1}, outside {2}..{3}; read as {4}", key, stored, min, max, valid);
    return valid;
}

}  // namespace SDK::Savings
