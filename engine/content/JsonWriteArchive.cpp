/*
 * Builds the JSON tree in place while a record's visitor names its fields. A stack of pointers
 * into the tree marks the container being filled: the Begin calls push a new child, the End calls
 * pop it, and values go through field(), which writes into the top one. Begin and End must pair up
 * in nesting order, since a missed End sends later fields into the wrong container.
 */
#include "engine/content/JsonWriteArchive.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/MathUtil.h"

namespace engine {

using nlohmann::json;

// The root stays at the bottom for good: the End calls pop only what lies above it, so field() has
// a top to write to.
JsonWriteArchive::JsonWriteArchive() { m_stack.push_back(&m_root); }

json JsonWriteArchive::Number(float v) {
    // JSON has no NaN or infinity, so both become 0.
    if (!std::isfinite(v)) return 0.0;
    // Whole values become integers, so 3.0f is written 3; the bound keeps the cast well inside the
    // range of long long.
    if (v == std::floor(v) && std::abs(v) < 1e9f) return static_cast<long long>(v);
    char buffer[48];
#ifndef __cpp_lib_to_chars
    // The browser compiler's library has no float to_chars: the fewest digits that read back as v.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buffer, nullptr) == v) break;
    }
#else
    // One byte is held back for the terminator, which to_chars does not write and strtod needs.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, v);
    if (ec != std::errc()) return static_cast<double>(v);
    *end = '\0';
#endif
    // The short text is read back as a double: 0.1f gives "0.1" and then the double 0.1, while
    // widening the float directly would print its extra digits.
    return std::strtod(buffer, nullptr);
}

json& JsonWriteArchive::field(const char* name) {
    json& top = *m_stack.back();
    // A null name means the container itself, which is how a plain value fills an array element. A
    // named field on a null element turns that element into an object.
    return name ? top[name] : top;
}

void JsonWriteArchive::Value(const char* name, bool& v) { field(name) = v; }
void JsonWriteArchive::Value(const char* name, int& v) { field(name) = v; }
void JsonWriteArchive::Value(const char* name, long long& v) { field(name) = v; }
void JsonWriteArchive::Value(const char* name, float& v) { field(name) = Number(v); }
void JsonWriteArchive::Value(const char* name, double& v) { field(name) = std::isfinite(v) ? v : 0.0; }
void JsonWriteArchive::Value(const char* name, std::string& v) { field(name) = v; }
void JsonWriteArchive::Value(const char* name, glm::vec2& v) { field(name) = json::array({Number(v.x), Number(v.y)}); }
void JsonWriteArchive::Value(const char* name, glm::ivec2& v) { field(name) = json::array({v.x, v.y}); }
void JsonWriteArchive::Value(const char* name, glm::vec3& v) {
    field(name) = json::array({Number(v.x), Number(v.y), Number(v.z)});
}
void JsonWriteArchive::Value(const char* name, glm::vec4& v) {
    field(name) = json::array({Number(v.x), Number(v.y), Number(v.z), Number(v.w)});
}
void JsonWriteArchive::Value(const char* name, glm::quat& v) {
    glm::vec3 e = math::QuatToEuler(v);
    // Keep authored-looking angles: 89.99998 is written 90.
    for (int i = 0; i < 3; ++i) {
        float rounded = std::round(e[i] * 1000.f) / 1000.f;
        // Rounding can reach a full turn: 359.9996 becomes 360 and is written 0.
        e[i] = rounded >= 360.f ? rounded - 360.f : rounded;
    }
    Value(name, e);
}

bool JsonWriteArchive::EnumValue(const char* name, std::string& text) {
    field(name) = text;
    return false;
}

bool JsonWriteArchive::Reference(const char* name, Object*& object, const std::type_info& type, ObjectFilter accepts,
                                 ReferenceSlot slot) {
    // Without a writer even a live object is written as null.
    field(name) = (object && m_referenceWriter) ? m_referenceWriter(object, type) : json(nullptr);
    return false;
}

bool JsonWriteArchive::AssetReference(const char* name, Asset*& asset, const std::type_info& type, AssetFilter accepts) {
    if (m_assetWriter) field(name) = asset ? m_assetWriter(asset) : json(nullptr);
    else field(name) = (asset && !asset->Path().empty()) ? json(asset->Path()) : json(nullptr);
    return false;
}

bool JsonWriteArchive::BeginArray(const char* name, std::size_t& size) {
    json& a = field(name);
    a = json::array();
    m_stack.push_back(&a);
    return true;
}

void JsonWriteArchive::BeginElement(std::size_t index) {
    json& a = *m_stack.back();
    // The null is a placeholder that the element's own writes replace. Growing the array may move
    // its earlier elements, but their pointers were already popped by EndElement, so only the new
    // last one is on the stack.
    a.push_back(nullptr);
    m_stack.push_back(&a.back());
}

void JsonWriteArchive::EndElement() {
    if (m_stack.size() > 1) m_stack.pop_back();
}

void JsonWriteArchive::EndArray() {
    if (m_stack.size() > 1) m_stack.pop_back();
}

bool JsonWriteArchive::BeginObject(const char* name) {
    json& o = field(name);
    o = json::object();
    m_stack.push_back(&o);
    return true;
}

void JsonWriteArchive::EndObject() {
    if (m_stack.size() > 1) m_stack.pop_back();
}

}  // namespace engine
