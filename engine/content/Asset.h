#pragma once
#include <string>

namespace engine {

class Archive;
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

private:
    friend class AssetDatabase;
    std::string m_path;
};

}  // namespace engine
