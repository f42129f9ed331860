/*
 * Keeps the process-wide tables that map content type names to factories and C++ types back to
 * names. Registrar objects fill them during static initialization; loading then creates objects by
 * name, and saving asks NameOf for the name to write.
 */
#include "engine/content/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
struct Tables {
    std::unordered_map<std::string, TypeRegistry::ComponentFactory> components;
    std::unordered_map<std::string, TypeRegistry::AssetFactory> assets;
    // Shared by components and assets, as a type_index identifies the class either way.
    std::unordered_map<std::type_index, std::string> names;
};
// Function-local so registrars in other translation units can run in any order.
Tables& tables() {
    static Tables t;
    return t;
}
// Sorted because unordered_map iteration has no dependable order.
template <class M>
std::vector<std::string> sortedKeys(const M& m) {
    std::vector<std::string> out;
    for (auto& [k, v] : m) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

void TypeRegistry::RegisterComponent(std::string name, std::type_index type, ComponentFactory factory) {
    // Copies the name before the next line moves it away, so the two lines can't be swapped.
    // Registering a name again replaces its factory.
    tables().names.insert_or_assign(type, name);
    tables().components.insert_or_assign(std::move(name), std::move(factory));
}

void TypeRegistry::RegisterAsset(std::string name, std::type_index type, AssetFactory factory) {
    tables().names.insert_or_assign(type, name);
    tables().assets.insert_or_assign(std::move(name), std::move(factory));
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
    auto it = tables().components.find(std::string(name));
    // Null for an unregistered name, which the scene loader turns into a report.
    return it == tables().components.end() ? nullptr : it->second();
}

std::unique_ptr<Asset> TypeRegistry::CreateAsset(std::string_view name) {
    auto it = tables().assets.find(std::string(name));
    return it == tables().assets.end() ? nullptr : it->second();
}

bool TypeRegistry::HasComponent(std::string_view name) { return tables().components.count(std::string(name)) > 0; }
bool TypeRegistry::HasAsset(std::string_view name) { return tables().assets.count(std::string(name)) > 0; }

std::string TypeRegistry::NameOf(std::type_index type) {
    auto it = tables().names.find(type);
    return it == tables().names.end() ? std::string() : it->second;
}

std::vector<std::string> TypeRegistry::ComponentNames() { return sortedKeys(tables().components); }
std::vector<std::string> TypeRegistry::AssetNames() { return sortedKeys(tables().assets); }

}  // namespace engine
