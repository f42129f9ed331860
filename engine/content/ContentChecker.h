#pragma once
#include <filesystem>
#include <string>

#include "engine/content/ContentReport.h"

namespace engine {

class AssetDatabase;

// What --check-content runs: loads every JSON file under the content root (config assets,
// prefabs, scenes), builds each node tree detached (setRefs runs, Awake never does), runs the
// authoring check of every component and asset, and returns every problem once.
// A component inside a nested prefab instance is checked with the prefab's own file.
class ContentChecker {
public:
    // Checks the database's current root; assets already loaded are not reported again.
    static ContentReport Run(AssetDatabase& database);
    // Sets the root of the process-wide database (forgetting what it had loaded) and checks it.
    static ContentReport Run(const std::filesystem::path& root);
    // One line per problem, then "Content check: N problems" or "Content check: no problems".
    static std::string Summary(const ContentReport& report);
};

}  // namespace engine
