#include "game/core/ComponentExtension.h"

#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReport.h"
#include "engine/content/JsonReadArchive.h"
#include "engine/content/JsonWriteArchive.h"

namespace SDK::Extensions {

bool ComponentExtension::copyFields(engine::Component* component, engine::Component* other) {
    if (!component || !other || typeid(*component) != typeid(*other)) return false;
    if (component == other) return true;
    // The fields travel as JSON in memory; references and assets travel as indices into these
    // lists, so the copy points at the very same objects.
    std::vector<engine::Object*> objects;
    std::vector<engine::Asset*> assets;
    engine::JsonWriteArchive writer;
    writer.SetReferenceWriter([&objects](engine::Object* object, const std::type_info&) {
        objects.push_back(object);
        return nlohmann::json{{"$object", objects.size() - 1}};
    });
    writer.SetAssetWriter([&assets](engine::Asset* asset) {
        assets.push_back(asset);
        return nlohmann::json{{"$asset", assets.size() - 1}};
    });
    other->Serialize(writer);

    // A field that does not take its value is skipped quietly and keeps what it had.
    engine::ContentReport report;
    report.SetLogging(false);
    engine::JsonReadArchive reader(writer.Result(), "(copy)", "", report, engine::Archive::Mode::Copy);
    reader.SetReferenceReader([&objects](const nlohmann::json& value, engine::Archive::ReferenceSlot slot, const std::type_info&,
                                         engine::Archive::ObjectFilter accepts, const std::string&) {
        engine::Object* target = nullptr;
        if (value.is_object() && value.contains("$object")) target = objects.at(value["$object"].get<std::size_t>());
        slot.assign(slot.handle, target && accepts(target) ? target : nullptr);
    });
    reader.SetAssetReader([&assets](const nlohmann::json& value, engine::Asset*& asset, const std::type_info&,
                                    engine::Archive::AssetFilter accepts, const std::string&) {
        engine::Asset* found = value.is_object() && value.contains("$asset") ? assets.at(value["$asset"].get<std::size_t>()) : nullptr;
        asset = found && accepts(found) ? found : nullptr;
        return true;
    });
    component->Serialize(reader);
    return true;
}

}  // namespace SDK::Extensions
