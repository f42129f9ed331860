#pragma once
#include <string>
#include <string_view>

#include "game/core/AudioData.h"
#include "game/core/AudioDataBase.h"
#include "game/core/Singleton.h"
#include "game/currency/eCollectable.h"

namespace SDK::Savings {
class StorageManager;

// The one service through which settings and coins are read and written. It keeps no copies:
// every read goes to the preference store and every write straight into it.
class StorageManagerBase : public Patterns::Singleton<StorageManager> {
public:
    AudioDataBase& Vibration() { return m_Vibration; }
    // Shape symbols on everything matched by colour, for players who cannot tell the colours apart.
    AudioDataBase& ColourSymbols() { return m_ColourSymbols; }
    AudioData& Sound() { return m_Sound; }
    AudioData& Music() { return m_Music; }

    // Stored under the kind's member name ("Coin"), 0 when absent.
    virtual int GetCollectable(eCollectable kind);
    virtual void SetCollectable(eCollectable kind, int amount);

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue);
    void SetBool(std::string_view key, bool state);
    bool GetBool(std::string_view key, bool defaultValue);
    void SetString(std::string_view key, std::string_view value);
    // False and an empty string when the key is absent.
    bool TryToGetString(std::string_view key, std::string& value);

private:
    AudioDataBase m_Vibration{"Vibration"};
    AudioDataBase m_ColourSymbols{"ColourSymbols", false};
    AudioData m_Sound{"Sound", 0.5f};
    AudioData m_Music{"Music", 0.5f};
};

}  // namespace SDK::Savings
