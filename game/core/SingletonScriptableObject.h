#pragma once
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "game/core/TypeExtension.h"

namespace SDK::Patterns {

// A configuration asset found by its type among the loaded assets, or loaded from the folder of
// config assets, cached on first use and never released.
template <class T>
class SingletonScriptableObject : public engine::Asset {
public:
    // Where config assets that are found by type live, relative to the content root.
    static constexpr const char* k_ConfigFolder = "config";

    static T* Instance() {
        if (isLive()) return s_Instance;
        std::vector<T*> found = engine::Assets::FindAll<T>();
        if (found.empty()) {
            engine::Assets::LoadAll(k_ConfigFolder);
            found = engine::Assets::FindAll<T>();
        }
        const std::string typeName = Extensions::TypeExtension::QualifiedName<T>();
        if (found.empty()) {
            engine::Log::Error(
                "[SingletonScriptableObject] Something is wrong. Can't find the object - {0}. Put it under content/{1} so that it can be loaded by path.",
                typeName, k_ConfigFolder);
            return nullptr;
        }
        s_Instance = found.front();
        s_InstancePath = s_Instance->Path();
        if (found.size() > 1)
            engine::Log::Error("[SingletonScriptableObject] You have more than 1 object of type - {0}. Choosing first.", typeName);
        return s_Instance;
    }

private:
    // The cache is only trusted while the asset database still holds that very asset.
    static bool isLive() {
        return s_Instance && engine::Assets::Database().Find(s_InstancePath) == static_cast<engine::Asset*>(s_Instance);
    }

    static inline T* s_Instance = nullptr;
    static inline std::string s_InstancePath;
};

}  // namespace SDK::Patterns
