#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentReport.h"

namespace engine {

class ParsedJsonCache;

// Loads content assets by path relative to the content root, each path once: loading a path
// twice gives the same object. JSON files are config assets ({"type": "ClassName", ...fields},
// created through the type registry) or scenes/prefabs (a node tree, loaded as a Prefab);
// other kinds (".wav", ".png", ...) go to the loader registered for their extension.
class AssetDatabase {
public:
    // Makes the asset of `path` (relative) from `file` (full path); null after reporting a problem.
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& path, const std::filesystem::path& file,
                                                        ContentReport& report)>;

    // The process-wide database that Assets and content loading use.
    static AssetDatabase& Instance();
    // `extension` with its dot, e.g. ".wav"; a later registration replaces an earlier one.
    static void RegisterLoader(std::string extension, Loader loader);
    static bool HasLoader(std::string_view extension);

    // Sets the content root; every loaded asset and reported problem is forgotten (new content).
    void SetRoot(std::filesystem::path dir);
    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path FullPath(std::string_view path) const;
    bool Exists(std::string_view path) const;

    // Problems are added to `report`, or to the database's own Report().
    Asset* Load(std::string_view path, ContentReport& report);
    Asset* Load(std::string_view path) { return Load(path, m_report); }
    template <class T>
    T* Load(std::string_view path, ContentReport& report) {
        Asset* a = Load(path, report);
        if (!a) return nullptr;
        T* t = dynamic_cast<T*>(a);
        if (!t) reportWrongType(path, a, typeid(T), report);
        return t;
    }
    template <class T>
    T* Load(std::string_view path) {
        return Load<T>(path, m_report);
    }
    // A loaded asset, or null (never loads).
    Asset* Find(std::string_view path) const;
    // Keeps an asset made in code under `path` (procedural meshes, generated sounds). If the path
    // is taken, the existing asset stays and is returned.
    Asset* Add(std::string path, std::unique_ptr<Asset> asset);
    // Loads every file of a known kind under `folder` (recursively, in path order).
    std::vector<Asset*> LoadAll(std::string_view folder, ContentReport& report);
    std::vector<Asset*> LoadAll(std::string_view folder) { return LoadAll(folder, m_report); }
    // Loaded assets of a type, in load order.
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (Asset* a : m_order)
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    const std::vector<Asset*>& Loaded() const { return m_order; }

    // Asset types whose files are read on first use rather than when a field names them (big
    // data not every level needs: animation clips, cloth outfits). A reference to one checks that
    // the file exists and hands out the asset unread; its accessors call EnsureLoaded, and
    // LoadNextPending reads waiting ones ahead, a few a frame. Problems in such a file are
    // reported when it is read (one line each) and the asset keeps its defaults as far as the file
    // failed. A direct Load, and every load while deferring is off (the content check), reads at once.
    static void LoadOnFirstUse(const std::type_info& type);
    static bool LoadsOnFirstUse(const std::type_info& type);
    void SetDeferring(bool enabled) { m_deferring = enabled; }
    bool Deferring() const { return m_deferring; }
    // The asset of `path` for a field of `type`: unread when `type` loads on first use (see above),
    // otherwise as Load.
    Asset* LoadForReference(std::string_view path, const std::type_info& type, ContentReport& report);
    // Reads a waiting asset now (done by its first use); problems go to `report`.
    void FinishLoad(Asset& asset, ContentReport& report);
    // Reads the oldest waiting asset; false when none waits.
    bool LoadNextPending();
    // Reads every waiting asset, including those that reading them makes wait.
    void FinishPending(ContentReport& report);
    std::size_t PendingCount() const;

    // Reads and parses a JSON file under the root (comments allowed); false after reporting.
    bool ReadJson(std::string_view path, nlohmann::json& out, ContentReport& report) const;
    // Documents are taken from `cache` when it holds one parsed from the very same text, and
    // what is parsed is kept there (null: always parse). The cache outlives its use here.
    void UseParsedCache(ParsedJsonCache* cache) { m_parsedCache = cache; }
    // Content paths use '/', never start with "./" and never climb above the root.
    static std::string Normalize(std::string_view path);

    // Forgets every loaded asset (pointers to them dangle afterwards) and the report.
    void Clear();
    ContentReport& Report() { return m_report; }

private:
    struct Entry {
        std::unique_ptr<Asset> asset;
        bool failed = false;
    };
    std::unique_ptr<Asset> loadJson(const std::string& path, nlohmann::json& doc, ContentReport& report);
    // Reads the fields of an asset created before its file was read.
    void readFields(Asset& asset, nlohmann::json& doc, ContentReport& report);
    void reportWrongType(std::string_view path, Asset* asset, const std::type_info& wanted, ContentReport& report);

    std::filesystem::path m_root = ".";
    ParsedJsonCache* m_parsedCache = nullptr;
    std::unordered_map<std::string, Entry> m_assets;
    std::vector<Asset*> m_order;
    // Assets handed out unread, oldest first (entries already read are skipped).
    std::vector<Asset*> m_pending;
    std::size_t m_pendingDone = 0;
    bool m_deferring = true;
    ContentReport m_report;
};

}  // namespace engine
