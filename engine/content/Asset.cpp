/*
 * Derives short names from paths and routes first-use reads to the database that still owes them.
 */
#include "engine/content/Asset.h"

#include "engine/content/AssetDatabase.h"

namespace engine {

std::string Asset::Name() const {
    auto slash = m_path.find_last_of('/');
    std::string file = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    // Only the last dot counts: "clips/run.fast.json" gives "run.fast".
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

void Asset::loadNow() const {
    AssetDatabase* database = m_database;
    database->FinishLoad(const_cast<Asset&>(*this), database->Report());
}

}  // namespace engine
