#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

#include "engine/content/Archive.h"

namespace engine {

// Writes a record's fields into a JSON object through its Serialize visitor: the form the read
// archive accepts (quaternions as Euler degrees, colours as [r,g,b,a], enums by name, assets by path).
class JsonWriteArchive final : public Archive {
public:
    // How node/component references and assets are written; references default to null and
    // assets to their path (null when the asset has none).
    using ReferenceWriter = std::function<nlohmann::json(Object* object, const std::type_info& type)>;
    using AssetWriter = std::function<nlohmann::json(Asset* asset)>;

    JsonWriteArchive();
    void SetReferenceWriter(ReferenceWriter writer) { m_referenceWriter = std::move(writer); }
    void SetAssetWriter(AssetWriter writer) { m_assetWriter = std::move(writer); }
    // The object written so far.
    nlohmann::json& Result() { return m_root; }

    Mode GetMode() const override { return Mode::Save; }

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int& v) override;
    void Value(const char* name, long long& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, glm::vec2& v) override;
    void Value(const char* name, glm::ivec2& v) override;
    void Value(const char* name, glm::vec3& v) override;
    void Value(const char* name, glm::vec4& v) override;
    void Value(const char* name, glm::quat& v) override;
    bool EnumValue(const char* name, std::string& text) override;
    void BadEnum(const char* name, const std::string& text) override {}
    bool Reference(const char* name, Object*& object, const std::type_info& type, ObjectFilter accepts,
                   ReferenceSlot slot) override;
    bool AssetReference(const char* name, Asset*& asset, const std::type_info& type, AssetFilter accepts) override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndArray() override;
    bool BeginObject(const char* name) override;
    void EndObject() override;

    // The shortest decimal that reads back as the same float (0.1f is written 0.1, not 0.10000000149).
    static nlohmann::json Number(float v);

private:
    nlohmann::json& field(const char* name);

    nlohmann::json m_root = nlohmann::json::object();
    std::vector<nlohmann::json*> m_stack;
    ReferenceWriter m_referenceWriter;
    AssetWriter m_assetWriter;
};

}  // namespace engine
