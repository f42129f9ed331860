#pragma once
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

// Class-wide access to the current preference store (the one the app opened from --data-dir,
// or the newest one a test made). With no store open, values live in a process-wide store in
// memory. Writes reach the disk at the end of the frame they were made in; Save() waits for it.
class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float fallback = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // The store the calls above reach.
    static PreferenceStore& Store();
};

}  // namespace engine
