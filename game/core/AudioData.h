#pragma once
#include "game/core/AudioDataBase.h"

namespace SDK::Savings {

// An on/off setting with the volume used while it is on; the volume itself is never stored.
class AudioData : public AudioDataBase {
public:
    AudioData(std::string savingName, float defaultValue) : AudioDataBase(std::move(savingName)), m_DefaultValue(defaultValue) {}
    float Value() const { return m_DefaultValue; }

private:
    float m_DefaultValue;
};

}  // namespace SDK::Savings
