#include "game/currency/NumberFormatter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace SDK {

namespace {

// "0.#" / "0.##" of a non-negative value: rounded half away from zero at `decimals` digits,
// trailing zeros and a bare point dropped. The value is first taken to 15 significant digits,
// so 12.345 (stored as 12.34499...) rounds up like its decimal text says.
std::string formatDecimals(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    // buffer: d.dddddddddddddde[+-]xx
    std::string digits;
    digits.push_back(buffer[0]);
    for (int i = 2; i < 16; ++i) digits.push_back(buffer[i]);
    int exponent = std::atoi(buffer + 17);
    // Digits before the point: exponent + 1 (at least 1 in the result).
    int intDigits = exponent + 1;
    if (intDigits < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - intDigits), '0');
        intDigits = 1;
    }
    int keep = intDigits + decimals;
    if (keep < static_cast<int>(digits.size())) {
        bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        for (int i = keep - 1; roundUp && i >= 0; --i) {
            char& d = digits[static_cast<std::size_t>(i)];
            if (d == '9') {
                d = '0';
            } else {
                ++d;
                roundUp = false;
            }
        }
        if (roundUp) {
            digits.insert(digits.begin(), '1');
            ++intDigits;
        }
    } else {
        digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    }
    std::string integer = digits.substr(0, static_cast<std::size_t>(intDigits));
    std::string fraction = digits.substr(static_cast<std::size_t>(intDigits));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // Strip leading zeros of the integer part but keep the one mandatory digit.
    std::size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    return fraction.empty() ? integer : integer + "." + fraction;
}

}  // namespace

std::string NumberFormatter::GetFormatedNumber(int amount) {
    if (amount < 1000) return std::to_string(amount);
    const double value = amount;
    if (amount < 10000) return formatDecimals(value / 1000.0, 1) + "k";
    if (amount < 100000) return formatDecimals(value / 1000.0, 2) + "k";
    if (amount < 1000000) return formatDecimals(value / 1000.0, 1) + "k";
    if (amount < 100000000) return formatDecimals(value / 1000000.0, 2) + "M";
    return formatDecimals(value / 1000000.0, 1) + "M";
}

}  // namespace SDK
