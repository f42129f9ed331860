#pragma once
#include <string>

#include "engine/content/TypeRegistry.h"
#include "game/core/StorageManagerBase.h"

namespace SDK::Savings {

class StorageManager : public StorageManagerBase {
    TT_TYPE(StorageManager)
public:
    // True only when "FirstOpeningAfterCompletion" is present and equals 1.
    bool IsFirstOpenAfterCompletion();
    void SetOpeningState(bool state);

private:
    const std::string m_FirstOpeningPath = "FirstOpeningAfterCompletion";
};

}  // namespace SDK::Savings
