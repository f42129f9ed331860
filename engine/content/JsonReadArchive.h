#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"

namespace engine {

// Reads a record's fields from a JSON object through its Serialize visitor. Absent fields keep
// their values; a field of the wrong kind is reported (file + JSON path) and keeps its value too.
class JsonReadArchive final : public Archive {
public:
    // Turns the JSON of a node/component reference into an object, now or later, through `slot`.
    using ReferenceReader = std::function<void(const nlohmann::json& value, ReferenceSlot slot, const std::type_info& type,
                                               ObjectFilter accepts, const std::string& jsonPath)>;
    // Turns the JSON of an asset reference into an asset; returns false to keep the field as it is.
    using AssetReader = std::function<bool(const nlohmann::json& value, Asset*& asset, const std::type_info& type,
                                           AssetFilter accepts, const std::string& jsonPath)>;

    // `object` must outlive the archive; `basePath` is the JSON path of `object` inside `file`.
    JsonReadArchive(const nlohmann::json& object, std::string file, std::string basePath, ContentReport& report,
                    Mode mode = Mode::Load);

    // Without a reference reader only null references are accepted (config assets cannot point into scenes).
    void SetReferenceReader(ReferenceReader reader) { m_referenceReader = std::move(reader); }
    // Without an asset reader, asset paths are loaded through the asset database.
    void SetAssetReader(AssetReader reader) { m_assetReader = std::move(reader); }
    // Reports the keys of the top object that no field read, except `ignored` (typos in content).
    void ReportUnknownFields(std::initializer_list<std::string_view> ignored = {});

    Mode GetMode() const override { return m_mode; }
    const std::string& File() const { return m_file; }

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
    void BadEnum(const char* name, const std::string& text) override;
    bool Reference(const char* name, Object*& object, const std::type_info& type, ObjectFilter accepts,
                   ReferenceSlot slot) override;
    bool AssetReference(const char* name, Asset*& asset, const std::type_info& type, AssetFilter accepts) override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndArray() override;
    bool BeginObject(const char* name) override;
    void EndObject() override;

    // "a string", "a number", "an array"... as used in the "expected X, got Y" messages.
    static std::string KindOf(const nlohmann::json& value);
    // A number as written ("1e+300"), or the kind of a value that is not one.
    static std::string NumberText(const nlohmann::json& value);
    // A number a float can hold; false for anything else (the conversion would be undefined).
    static bool ReadFloat(const nlohmann::json& value, float& out);
    // Appends one step to a JSON pointer, escaping '~' and '/'.
    static std::string JoinPath(const std::string& base, std::string_view key);
    // Registered content name of a type, or its C++ name.
    static std::string TypeLabel(const std::type_info& type);
    // Parses "#rrggbb" or "#rrggbbaa" into 0..1 components.
    static bool ParseHexColour(std::string_view text, glm::vec4& out);

private:
    // One open object or array. Its JSON path is only spelled out when a problem is reported:
    // the step from the enclosing frame is a key, an element index, or nothing (a record inside an array).
    struct Frame {
        const nlohmann::json* value;
        std::string_view key;
        std::size_t index;
        bool isElement;
        std::size_t seenBegin;  // this frame's part of m_seen
    };
    const nlohmann::json* lookup(const char* name);
    void push(const nlohmann::json* value, std::string_view key, std::size_t index, bool isElement);
    void pop();
    std::string framePath(std::size_t frame) const;
    std::string fieldPath(const char* name) const;
    void mismatch(const char* name, const char* expected, const nlohmann::json& got);
    template <int N, class V>
    bool readNumbers(const char* name, const nlohmann::json* j, V& out, bool whole);
    void reportUnknown(std::size_t frame, std::initializer_list<std::string_view> ignored);

    std::vector<Frame> m_stack;
    // The keys (inside the document, compared by address) that fields read, frame after frame.
    std::vector<const std::string*> m_seen;
    std::string m_basePath;
    std::string m_file;
    ContentReport& m_report;
    Mode m_mode;
    ReferenceReader m_referenceReader;
    AssetReader m_assetReader;
};

}  // namespace engine
