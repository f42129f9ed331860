/*
 * Each call looks the store up again through Store() and forwards to it, so a store opened or
 * destroyed later takes effect with the next call.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

PreferenceStore& Prefs::Store() {
    if (PreferenceStore* current = PreferenceStore::Current()) return *current;
    // Only reached when nothing opened a store (a test that never asked for one).
    static PreferenceStore* fallback = [] {
        Log::Info("No preference store is open; values are kept in memory only");
        // The constructor registers this store, so later calls find it through Current. A store
        // opened afterwards takes precedence, and this one is current again when that one goes.
        return new PreferenceStore();
    }();
    return *fallback;
}

int Prefs::GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
float Prefs::GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view fallback) { return Store().GetString(key, fallback); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
// Waits for the disk, unlike the setters; writes of a batch still open are not included.
void Prefs::Save() { Store().Flush(); }

}  // namespace engine
