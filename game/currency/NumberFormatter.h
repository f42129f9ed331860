#pragma once
#include <string>

namespace SDK {

// The short number format of the wallet display: 999, 1.5k, 12.34k, 250k, 2.5M, 150M.
class NumberFormatter {
public:
    static std::string GetFormatedNumber(int amount);
};

}  // namespace SDK
