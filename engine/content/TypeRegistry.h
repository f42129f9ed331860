#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"

namespace engine {

// Factories of every component and asset class that content may name by "type".
class TypeRegistry {
public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using AssetFactory = std::function<std::unique_ptr<Asset>()>;

    static void RegisterComponent(std::string name, std::type_index type, ComponentFactory factory);
    static void RegisterAsset(std::string name, std::type_index type, AssetFactory factory);
    static std::unique_ptr<Component> CreateComponent(std::string_view name);
    static std::unique_ptr<Asset> CreateAsset(std::string_view name);
    static bool HasComponent(std::string_view name);
    static bool HasAsset(std::string_view name);
    // Registered name of a type, or empty.
    static std::string NameOf(std::type_index type);
    static std::vector<std::string> ComponentNames();
    static std::vector<std::string> AssetNames();
};

namespace detail {
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        TypeRegistry::RegisterComponent(name, typeid(T), [] { return std::make_unique<T>(); });
    }
};
template <class T>
struct AssetRegistrar {
    explicit AssetRegistrar(const char* name) {
        TypeRegistry::RegisterAsset(name, typeid(T), [] { return std::make_unique<T>(); });
    }
};
}  // namespace detail

}  // namespace engine

// Inside a component or asset class body: gives the class its content type name.
#define TT_TYPE(Name) \
public:               \
    static constexpr const char* kTypeName = #Name; \
    const char* TypeName() const override { return kTypeName; }

#define TT_CONCAT_INNER(a, b) a##b
#define TT_CONCAT(a, b) TT_CONCAT_INNER(a, b)
// In the class's .cpp, at namespace scope: makes the class creatable from content.
#define TT_REGISTER_COMPONENT(Class) \
    static const ::engine::detail::ComponentRegistrar<Class> TT_CONCAT(tt_registrar_, __LINE__){Class::kTypeName};
#define TT_REGISTER_ASSET(Class) \
    static const ::engine::detail::AssetRegistrar<Class> TT_CONCAT(tt_registrar_, __LINE__){Class::kTypeName};
