#pragma once
#include <memory>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "game/core/JsonSaver.h"
#include "game/core/StorageManagerBase.h"

namespace SDK::Savings {

class StorageManager : public StorageManagerBase {
    TT_TYPE(StorageManager)
public:
    // True only when "FirstOpeningAfterCompletion" is present and equals 1.
    bool IsFirstOpenAfterCompletion();
    void SetOpeningState(bool state);
    // The JSON saver that writes through this service, created on first use.
    JsonSaver& Saver();

private:
    std::unique_ptr<JsonSaver> m_Saver;
    const std::string m_FirstOpeningPath = "FirstOpeningAfterCompletion";
};

}  // namespace SDK::Savings
