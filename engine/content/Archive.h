#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Enum.h"
#include "engine/core/Object.h"

namespace engine {

class Node;
class Component;

// The one field visitor of a serialisable class: the same `Serialize(Archive&)` loads from
// content, copies on instantiate and saves. Inside arrays names are null.
//
//   void Serialize(engine::Archive& a) override {
//       a("m_Speed", m_Speed);          // numbers, bools, strings, glm vectors, quaternions
//       a("m_Color", m_Color);          // glm::vec4 colours ([r,g,b,a] or "#rrggbb[aa]")
//       a("m_Kind", m_Kind);            // enums by name (TT_ENUM)
//       a("m_Target", m_Target);        // engine::Handle<Node> / Handle<SomeComponent>: relative path
//       a("m_Config", m_Config);        // SomeAsset*: asset path
//       a("m_Points", m_Points);        // std::vector of any of these
//       a("m_Data", m_Data);            // nested record with its own Serialize(Archive&)
//   }
class Archive {
public:
    enum class Mode { Load, Save, Copy };
    virtual ~Archive() = default;
    virtual Mode GetMode() const = 0;
    bool IsLoading() const { return GetMode() != Mode::Save; }

    template <class T>
    void operator()(const char* name, T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                      std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat> ||
                      std::is_same_v<T, glm::ivec2>) {
            Value(name, value);
        } else if constexpr (std::is_integral_v<T>) {
            long long wide = static_cast<long long>(value);
            Value(name, wide);
            value = static_cast<T>(wide);
        } else if constexpr (std::is_enum_v<T>) {
            const auto& table = EnumNames<T>();
            std::string text(table.ToName(value));
            if (EnumValue(name, text)) {
                T parsed{};
                if (table.FromName(text, parsed)) value = parsed;
                else BadEnum(name, text);
            }
        } else if constexpr (IsHandle<T>::value) {
            using Target = typename IsHandle<T>::Target;
            Object* object = value.Get() ? dynamic_cast<Object*>(value.Get()) : nullptr;
            ReferenceSlot slot{&value, [](void* h, Object* o) { *static_cast<T*>(h) = o ? dynamic_cast<Target*>(o) : nullptr; }};
            if (Reference(name, object, typeid(Target), [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; }, slot))
                value = object ? dynamic_cast<Target*>(object) : nullptr;
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>) {
            using A = std::remove_cv_t<std::remove_pointer_t<T>>;
            Asset* asset = const_cast<A*>(value);
            if (AssetReference(name, asset, typeid(A), [](Asset* x) { return dynamic_cast<A*>(x) != nullptr; }))
                value = asset ? dynamic_cast<A*>(asset) : nullptr;
        } else if constexpr (IsVector<T>::value) {
            std::size_t size = value.size();
            if (!BeginArray(name, size)) return;
            if (IsLoading()) value.resize(size);
            for (std::size_t i = 0; i < size && i < value.size(); ++i) {
                BeginElement(i);
                elementField(value, i);
                EndElement();
            }
            EndArray();
        } else if constexpr (requires(T& t, Archive& a) { t.Serialize(a); }) {
            if (!BeginObject(name)) return;
            value.Serialize(*this);
            EndObject();
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be serialised");
        }
    }

    // --- what a concrete archive implements -----------------------------------------------
    // Each returns after reading or writing; loading leaves the value alone when the field is
    // absent (constructor defaults stand) and reports a type mismatch with file and JSON path.
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, long long& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, glm::vec2& v) = 0;
    virtual void Value(const char* name, glm::ivec2& v) = 0;
    virtual void Value(const char* name, glm::vec3& v) = 0;
    virtual void Value(const char* name, glm::vec4& v) = 0;
    virtual void Value(const char* name, glm::quat& v) = 0;  // content writes Euler degrees [x,y,z]
    // Returns true when `text` holds a name to apply (loading) or was written (saving).
    virtual bool EnumValue(const char* name, std::string& text) = 0;
    virtual void BadEnum(const char* name, const std::string& text) = 0;
    // Node or component reference; `accepts` checks the run-time type of a candidate. Loaders
    // resolve paths only once the whole tree exists, so they keep `slot` and assign through it later.
    using ObjectFilter = bool (*)(Object*);
    struct ReferenceSlot {
        void* handle;                             // the Handle<T> field itself
        void (*assign)(void* handle, Object* object);
    };
    virtual bool Reference(const char* name, Object*& object, const std::type_info& type, ObjectFilter accepts,
                           ReferenceSlot slot) = 0;
    using AssetFilter = bool (*)(Asset*);
    virtual bool AssetReference(const char* name, Asset*& asset, const std::type_info& type, AssetFilter accepts) = 0;
    virtual bool BeginArray(const char* name, std::size_t& size) = 0;
    virtual void BeginElement(std::size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndArray() = 0;
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;

private:
    template <class T>
    struct IsHandle : std::false_type {};
    template <class T>
    struct IsHandle<Handle<T>> : std::true_type {
        using Target = T;
    };
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    template <class V>
    void elementField(V& vec, std::size_t i) {
        if constexpr (std::is_same_v<V, std::vector<bool>>) {
            bool b = vec[i];
            (*this)(nullptr, b);
            vec[i] = b;
        } else {
            (*this)(nullptr, vec[i]);
        }
    }
};

}  // namespace engine
