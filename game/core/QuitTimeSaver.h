#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace SDK::Savings {
class StorageManagerBase;

// Remembers a moment under a key and tells how long ago it was, at most a day minus a second.
class QuitTimeSaver {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `clock` stands in for the wall clock (tests move time forward with it).
    QuitTimeSaver(StorageManagerBase* storageManager, std::string saveId, Clock clock = {});
    virtual ~QuitTimeSaver() = default;

    virtual bool TryGetPastTime(float& seconds);
    virtual void Save();

    // Packed date-time: UTC ticks of 100 ns since 0001-01-01 in the low 62 bits, top bit = local.
    static std::int64_t ToBinary(std::chrono::system_clock::time_point time);
    static std::chrono::system_clock::time_point FromBinary(std::int64_t packed);

private:
    std::chrono::system_clock::time_point now() const;

    StorageManagerBase* const m_StorageManager;
    const std::string m_SaveId;
    Clock m_Clock;
};

}  // namespace SDK::Savings
