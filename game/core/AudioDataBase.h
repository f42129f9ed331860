#pragma once
#include <string>

#include "engine/core/Event.h"

namespace SDK::Savings {

// One on/off setting kept under its own preference key; absent reads as its default (on unless told).
class AudioDataBase {
public:
    explicit AudioDataBase(std::string savingName, bool defaultOn = true)
        : m_SavingName(std::move(savingName)), m_DefaultOn(defaultOn) {}
    virtual ~AudioDataBase() = default;

    // Raised after every write, also when the value did not change.
    engine::Event<> onValueChanged;

    bool IsOn() const;
    void SetIsOn(bool on);
    const std::string& SavingName() const { return m_SavingName; }

private:
    std::string m_SavingName;
    bool m_DefaultOn = true;
};

}  // namespace SDK::Savings
