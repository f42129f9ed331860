/*
 * Save writes the current moment as the decimal text of one packed integer, and TryGetPastTime
 * parses it and subtracts it from the present. Both take the time from now(), so an injected clock
 * governs both ends.
 */
#include "game/core/QuitTimeSaver.h"

#include <charconv>

#include "game/core/StorageManagerBase.h"

namespace SDK::Savings {

namespace {
// Ticks of 100 ns between 0001-01-01 and 1970-01-01.
constexpr std::int64_t k_UnixEpochTicks = 621355968000000000LL;
// Set on writing and masked off on reading, so it never shifts the moment; it does make the stored
// number negative.
constexpr std::uint64_t k_LocalKindBit = 1ULL << 63;
constexpr std::uint64_t k_TicksMask = (1ULL << 62) - 1;
constexpr double k_MaxPastSeconds = 86399.0;
}  // namespace

QuitTimeSaver::QuitTimeSaver(StorageManagerBase* storageManager, std::string saveId, Clock clock)
    : m_StorageManager(storageManager), m_SaveId(std::move(saveId)), m_Clock(std::move(clock)) {}

std::chrono::system_clock::time_point QuitTimeSaver::now() const {
    return m_Clock ? m_Clock() : std::chrono::system_clock::now();
}

std::int64_t QuitTimeSaver::ToBinary(std::chrono::system_clock::time_point time) {
    // The system clock's tick length depends on the standard library, so casting to 100 ns gives
    // the stored number one fixed unit.
    const auto sinceUnix = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(time.time_since_epoch());
    const std::uint64_t ticks = static_cast<std::uint64_t>(sinceUnix.count() + k_UnixEpochTicks) & k_TicksMask;
    return static_cast<std::int64_t>(ticks | k_LocalKindBit);
}

std::chrono::system_clock::time_point QuitTimeSaver::FromBinary(std::int64_t packed) {
    const std::int64_t ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(packed) & k_TicksMask);
    const std::chrono::duration<std::int64_t, std::ratio<1, 10000000>> sinceUnix(ticks - k_UnixEpochTicks);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceUnix));
}

void QuitTimeSaver::Save() {
    if (!m_StorageManager) return;
    m_StorageManager->SetString(m_SaveId, std::to_string(ToBinary(now())));
}

bool QuitTimeSaver::TryGetPastTime(float& seconds) {
    // Cleared first, so the failing returns below leave 0 and not the caller's old value.
    seconds = 0.f;
    std::string text;
    if (!m_StorageManager || !m_StorageManager->TryToGetString(m_SaveId, text)) return false;
    std::int64_t packed = 0;
    // Parsing stops without an error at the first character that is not a digit, so the end must
    // be compared too: "12x" would otherwise pass as 12.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), packed);
    // A value that does not parse is treated like no save: nothing passed.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    double passed = std::chrono::duration<double>(now() - FromBinary(packed)).count();
    // A gap of 100000 seconds becomes 86399, which is 23:59:59 as a time of day.
    if (passed > 86400.0) passed = k_MaxPastSeconds;
    seconds = static_cast<float>(passed);
    return true;
}

}  // namespace SDK::Savings
