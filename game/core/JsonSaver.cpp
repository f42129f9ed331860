#include "game/core/JsonSaver.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentReport.h"
#include "engine/content/JsonReadArchive.h"
#include "engine/content/JsonText.h"
#include "engine/content/JsonWriteArchive.h"
#include "engine/core/Log.h"
#include "game/core/StorageManagerBase.h"

namespace SDK::Savings {

void JsonSaver::save(std::string_view id, const Visit& visit) {
    if (!m_StorageManager) return;
    engine::JsonWriteArchive writer;
    visit(writer);
    m_StorageManager->SetString(id, writer.Result().dump());
}

bool JsonSaver::load(std::string_view id, const Visit& visit) {
    std::string text;
    if (!m_StorageManager || !m_StorageManager->TryToGetString(id, text)) return false;
    // A damaged save must not stop the game: it reads as no save at all.
    nlohmann::json parsed;
    std::string error;
    if (!engine::JsonText::Parse(text, parsed, error, /*comments=*/false) || !parsed.is_object()) {
        engine::Log::Error("JsonSaver: the save under '{0}' is not a JSON object and was ignored", id);
        return false;
    }
    // Fields of the wrong kind are reported one line each and keep the record's defaults; members
    // that the record no longer has are skipped, so saves of older versions still load.
    engine::ContentReport report;
    engine::JsonReadArchive reader(parsed, "save '" + std::string(id) + "'", "", report);
    visit(reader);
    return true;
}

}  // namespace SDK::Savings
