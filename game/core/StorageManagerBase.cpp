/*
 * Passes typed reads and writes on to the preference store under the caller's key or, for
 * collectables, the enum member's name. Renaming such a member would therefore detach the counts
 * already stored.
 */
#include "game/core/StorageManagerBase.h"

#include <limits>

#include "engine/prefs/Prefs.h"
#include "game/core/StoredNumber.h"
#include "game/core/PreferenceBool.h"
// The singleton base needs the complete subclass for its bookkeeping.
#include "game/core/StorageManager.h"

namespace SDK::Savings {

int StorageManagerBase::GetCollectable(eCollectable kind) {
    // A negative count would let the player spend coins never earned.
    return StoredNumber::Read(engine::EnumNames<eCollectable>().ToName(kind), 0, 0, std::numeric_limits<int>::max());
}

// Stores the amount unchecked; the range is applied on reading, so -5 written here comes back from
// GetCollectable as 0.
void StorageManagerBase::SetCollectable(eCollectable kind, int amount) {
    engine::Prefs::SetInt(engine::EnumNames<eCollectable>().ToName(kind), amount);
}

void StorageManagerBase::SetInt(std::string_view key, int value) { engine::Prefs::SetInt(key, value); }

int StorageManagerBase::GetInt(std::string_view key, int defaultValue) { return engine::Prefs::GetInt(key, defaultValue); }

// Reads and writes of switches both go through PreferenceBool, so they agree on how a bool is
// stored.
void StorageManagerBase::SetBool(std::string_view key, bool state) { Extensions::PreferenceBool::SetBool(key, state); }

bool StorageManagerBase::GetBool(std::string_view key, bool defaultValue) {
    return Extensions::PreferenceBool::GetBool(key, defaultValue);
}

void StorageManagerBase::SetString(std::string_view key, std::string_view value) { engine::Prefs::SetString(key, value); }

bool StorageManagerBase::TryToGetString(std::string_view key, std::string& value) {
    // Asking for the key first tells an absent value from a stored empty string.
    if (!engine::Prefs::HasKey(key)) {
        value.clear();
        return false;
    }
    value = engine::Prefs::GetString(key);
    return true;
}

}  // namespace SDK::Savings
