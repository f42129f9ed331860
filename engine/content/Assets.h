#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/content/AssetDatabase.h"

namespace engine {

// Short static access to the process-wide asset database:
//   auto* config = engine::Assets::Load<GameConfig>("config/GameConfig.json");
class Assets {
public:
    static AssetDatabase& Database() { return AssetDatabase::Instance(); }
    static void SetRoot(const std::filesystem::path& dir) { Database().SetRoot(dir); }
    static const std::filesystem::path& Root() { return Database().Root(); }
    static Asset* Load(std::string_view path) { return Database().Load(path); }
    template <class T>
    static T* Load(std::string_view path) {
        return Database().Load<T>(path);
    }
    // Config assets found by type: load a folder once, then ask for every asset of a type.
    static std::vector<Asset*> LoadAll(std::string_view folder) { return Database().LoadAll(folder); }
    template <class T>
    static std::vector<T*> FindAll() {
        return Database().FindAll<T>();
    }
    // The first loaded asset of a type, or null.
    template <class T>
    static T* FindFirst() {
        auto all = Database().FindAll<T>();
        return all.empty() ? nullptr : all.front();
    }
    static ContentReport& Report() { return Database().Report(); }
};

}  // namespace engine
