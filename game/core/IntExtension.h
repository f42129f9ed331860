#pragma once

namespace SDK::Extensions {

class IntExtension {
public:
    // Both ends included; a reversed range holds nothing.
    static bool IsBetween(int number, int first, int second) { return first <= number && number <= second; }
};

}  // namespace SDK::Extensions
