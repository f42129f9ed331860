#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <vector>

#include "engine/content/ContentReport.h"

namespace engine {

class Node;
class Scene;

// Writes node trees back in the form SceneLoader reads, through the same field visitor.
// Prefab instances are written out in full (a saved tree no longer knows its prefabs).
// References become paths relative to the node holding the field ("/Root/..." across roots);
// a reference to a node outside the saved trees cannot be written: it is reported and saved as null.
class SceneSaver {
public:
    static nlohmann::json ToJson(const Node& root, ContentReport& report);
    // {"roots": [...]} for several top nodes (a whole scene).
    static nlohmann::json ToJson(const std::vector<const Node*>& roots, ContentReport& report);
    static nlohmann::json ToJson(const Scene& scene, ContentReport& report);
    // Writes indented JSON; false (reported) when the file cannot be written.
    static bool Save(const nlohmann::json& document, const std::filesystem::path& file, ContentReport& report);
    // The path SceneLoader resolves from `from` to `to`, or empty when `to` lies outside `roots`.
    static std::string RelativePath(const Node& from, const Node& to, const std::vector<const Node*>& roots);
};

}  // namespace engine
