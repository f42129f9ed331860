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
    // Everything is read and checked now, also what play reads only on first use.
    const bool deferring = db.Deferring();
    db.SetDeferring(false);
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
    // Components may build prefabs while the trees are set up (pools in setRefs) and report into
    // the database's own report; those files are then known as failed and load as null silently.
    std::size_t databaseProblems = db.Report().Count();
    if (ec && files.empty()) found.Add(db.Root().generic_string(), "", "content folder not found");
    // Every file is read once before any tree is built: authoring checks that build prefabs with
    // a report of their own then find broken files already reported here, under their own name.
    for (auto& file : files) db.Load(file, found);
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
    db.FinishPending(found);
    // Checks may load more assets; index-based so the list may grow while walking it.
    for (std::size_t i = 0; i < db.Loaded().size(); ++i) {
        Asset* asset = db.Loaded()[i];
        found.SetLocation(asset->Path(), "");
        asset->CheckContent(found);
    }

    for (std::size_t i = databaseProblems; i < db.Report().Count(); ++i) {
        const ContentProblem& p = db.Report().Problems()[i];
        found.Add(p.file, p.jsonPath, p.message);
    }

    // Nested prefabs are built again by every file using them: each problem counts once.
    ContentReport report;
    report.Merge(found, /*unique=*/true);
    db.SetDeferring(deferring);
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
