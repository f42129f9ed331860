#include "engine/content/ContentChecker.h"

#include <algorithm>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

ContentReport ContentChecker::Run(AssetDatabase& db) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(db.Root(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(std::filesystem::relative(it->path(), db.Root(), ec).generic_string());
    }
    std::sort(files.begin(), files.end());

    ContentReport found;
    found.SetLogging(false);
    if (ec && files.empty()) found.Add(db.Root().generic_string(), "", "content folder not found");
    for (auto& file : files) {
        auto* prefab = dynamic_cast<Prefab*>(db.Load(file, found));
        if (!prefab) continue;
        std::vector<SceneLoader::ComponentOrigin> origins;
        auto roots = SceneLoader::BuildRoots(*prefab, found, &origins);
        for (auto& origin : origins) {
            if (origin.file != prefab->Path()) continue;
            found.SetLocation(origin.file, origin.jsonPath);
            origin.component->CheckContent(found);
        }
    }
    // Checks may load more assets; index-based so the list may grow while walking it.
    for (std::size_t i = 0; i < db.Loaded().size(); ++i) {
        Asset* asset = db.Loaded()[i];
        found.SetLocation(asset->Path(), "");
        asset->CheckContent(found);
    }

    // Nested prefabs are built again by every file using them: each problem counts once.
    ContentReport report;
    report.Merge(found, /*unique=*/true);
    return report;
}

ContentReport ContentChecker::Run(const std::filesystem::path& root) {
    AssetDatabase& db = AssetDatabase::Instance();
    db.SetRoot(root);
    return Run(db);
}

std::string ContentChecker::Summary(const ContentReport& report) {
    std::string out = report.ToText();
    if (report.Empty()) out += "Content check: no problems\n";
    else out += "Content check: " + std::to_string(report.Count()) + (report.Count() == 1 ? " problem\n" : " problems\n");
    return out;
}

}  // namespace engine
