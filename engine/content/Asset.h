#pragma once
#include <string>

namespace engine {

class Archive;
class AssetDatabase;
class ContentReport;

// A content asset loaded by path (config records, meshes, materials, clips, controllers...).
// The asset database loads each path once: two loads of one path are the same object.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Path() const { return m_path; }
    // The asset's file name without folder and extension.
    std::string Name() const;
    virtual const char* TypeName() const { return "Asset"; }
    virtual void Serialize(Archive& archive) {}
    // Runs once after the fields were loaded (build derived data, report problems).
    virtual void OnLoaded() {}
    // Authoring check run by --check-content, never during play: add what is wrong to the report.
    virtual void CheckContent(ContentReport& report) const {}
    // True while a type loaded on first use has only been referenced, not read (see AssetDatabase).
    bool LoadPending() const { return m_database != nullptr; }

protected:
    // Types loaded on first use call this before reading their own fields.
    void EnsureLoaded() const {
        if (m_database) loadNow();
    }

private:
    friend class AssetDatabase;
    void loadNow() const;
    std::string m_path;
    // The database that still has to read this asset's file; null once it did.
    mutable AssetDatabase* m_database = nullptr;
};

}  // namespace engine
