#pragma once
#include <string_view>

namespace SDK::Savings {

// Reads whole numbers from the preference store within the range the game can use: a damaged or
// hand-edited value outside it reads as the nearest valid one, with one warning naming the key.
class StoredNumber {
public:
    static int Read(std::string_view key, int fallback, int min, int max);
};

}  // namespace SDK::Savings
