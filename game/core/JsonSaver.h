#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Archive.h"

namespace SDK::Savings {
class StorageManagerBase;

// Keeps records in the preference store as JSON text, one member per field of the record's visitor.
class JsonSaver {
public:
    explicit JsonSaver(StorageManagerBase* storageManager) : m_StorageManager(storageManager) {}

    // Stores the record's JSON under `id`, replacing what was there.
    template <class T>
    void Save(const T& record, std::string_view id) {
        // Saving only reads the fields, so the visitor may see the record as writable.
        T& fields = const_cast<T&>(record);
        save(id, [&fields](engine::Archive& a) { fields.Serialize(a); });
    }

    // A new record read from the text under `id`; fields missing from the text keep the record's
    // defaults. No text, or text that is not a JSON object: `record` is none and the result false.
    template <class T>
    bool HasSave(std::unique_ptr<T>& record, std::string_view id) {
        record.reset();
        auto loaded = std::make_unique<T>();
        T& fields = *loaded;
        if (!load(id, [&fields](engine::Archive& a) { fields.Serialize(a); })) return false;
        record = std::move(loaded);
        return true;
    }

private:
    using Visit = std::function<void(engine::Archive&)>;
    void save(std::string_view id, const Visit& visit);
    bool load(std::string_view id, const Visit& visit);

    StorageManagerBase* m_StorageManager;
};

}  // namespace SDK::Savings
