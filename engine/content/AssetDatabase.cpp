/*
 * Keeps one object per normalized path in m_assets, beside the load order and a queue of assets
 * handed out unread. Load reads a file, lets loadJson or a registered loader make the object,
 * enters it in the map and only then fills its fields, so circular references resolve.
 * LoadForReference may instead enter an object with default fields and queue it; FinishLoad fills
 * it later, started by an accessor, LoadNextPending or FinishPending. Loaders and first-use types
 * sit in process-wide tables, so they must be registered before the loads that rely on them.
 */
#include "engine/content/AssetDatabase.h"

#include <algorithm>
#include <typeindex>
#include <unordered_set>

#include "engine/content/JsonReadArchive.h"
#include "engine/content/JsonText.h"
#include "engine/content/ParsedJsonCache.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace engine {

namespace {
// Function-local so that loaders registered from static initialisers in any order find it.
std::unordered_map<std::string, AssetDatabase::Loader>& loaders() {
    static std::unordered_map<std::string, AssetDatabase::Loader> table;
    return table;
}

// Holds type_index because a type_info cannot be copied into a container.
std::unordered_set<std::type_index>& deferredTypes() {
    static std::unordered_set<std::type_index> types;
    return types;
}

std::string lowerExtension(std::string_view path) {
    std::string ext = std::filesystem::path(std::string(path)).extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}
}  // namespace

AssetDatabase& AssetDatabase::Instance() {
    static AssetDatabase db;
    return db;
}

void AssetDatabase::RegisterLoader(std::string extension, Loader loader) {
    // Stored in lower case because Load looks up what lowerExtension returns: a loader registered
    // as ".WAV" serves "a.wav" and "B.Wav" alike.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    loaders().insert_or_assign(std::move(extension), std::move(loader));
}

// Compares the text as given, so pass the extension in lower case with its dot, as LoadAll does.
bool AssetDatabase::HasLoader(std::string_view extension) { return loaders().count(std::string(extension)) > 0; }

void AssetDatabase::SetRoot(std::filesystem::path dir) {
    // Keys are relative to the root, so entries kept across the change would answer for files of
    // the old folder.
    Clear();
    m_root = std::move(dir);
}

namespace {
// Most paths in content are already in their one spelling; they are taken as they are.
bool alreadyNormal(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t segment = 0;
    // Runs one step past the end so that the last segment is tested too. A ".." segment passes
    // here and in Normalize; Load is what refuses it.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] == '\\') return false;
        if (i < path.size() && path[i] != '/') continue;
        std::string_view part = path.substr(segment, i - segment);
        if (part.empty() || part == ".") return false;
        segment = i + 1;
    }
    return true;
}
}  // namespace

std::string AssetDatabase::Normalize(std::string_view path) {
    if (alreadyNormal(path)) return std::string(path);
    // One spelling per file, so that identity follows the file: no empty or "." segments.
    std::string out;
    std::size_t start = 0;
    // Splits at both slash kinds: ".\config//A.json" yields ".", "config", "" and "A.json", which
    // join to "config/A.json". After a trailing slash, start equals the size, and the last round
    // sees one empty segment and ends.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

// Normalize drops a leading '/'. With it left in place, operator/ would discard m_root and use the
// absolute path.
std::filesystem::path AssetDatabase::FullPath(std::string_view path) const { return m_root / Normalize(path); }

bool AssetDatabase::Exists(std::string_view path) const {
    std::string p = Normalize(path);
    // A loaded entry counts without a look at the disk, which covers assets made in code through
    // Add. A failed entry falls through to the file test, so a broken file still exists.
    if (m_assets.count(p) && !m_assets.at(p).failed) return true;
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(FullPath(p), ec);
}

bool AssetDatabase::ReadJson(std::string_view path, nlohmann::json& out, ContentReport& report) const {
    std::string p = Normalize(path);
    std::filesystem::path file = FullPath(p);
    // One read of the whole file into the string that is parsed (no stream copy between).
    std::string text;
    if (!WholeFile::Read(file, text)) {
        std::error_code ec;
        // A file that exists but cannot be read parses as empty text, which reports itself as malformed.
        if (!std::filesystem::exists(file, ec)) {
            report.Add(p, "", "file not found");
            return false;
        }
    }
    // The text is read even when a cache is set, because Find needs it to match the document
    // against the file's present content.
    if (m_parsedCache && m_parsedCache->Find(p, text, out)) return true;
    std::string error;
    if (!JsonText::Parse(text, out, error)) {
        report.Add(p, "", error);
        return false;
    }
    if (m_parsedCache) m_parsedCache->Store(p, text);
    return true;
}

// Only makes the object; Load fills the fields once the object is in the map. Null means the
// problem has been reported. For a prefab, doc is moved from and must not be read afterwards.
std::unique_ptr<Asset> AssetDatabase::loadJson(const std::string& path, nlohmann::json& doc, ContentReport& report) {
    if (!doc.is_object()) {
        report.Add(path, "", "expected an object, got " + JsonReadArchive::KindOf(doc));
        return nullptr;
    }
    auto type = doc.find("type");
    // A prefab keeps the parsed document itself: moved, never copied (copies recurse).
    if (type == doc.end()) return std::make_unique<Prefab>(std::move(doc));
    if (!type->is_string()) {
        report.Add(path, "/type", "expected a type name, got " + JsonReadArchive::KindOf(*type));
        return nullptr;
    }
    auto asset = TypeRegistry::CreateAsset(type->get<std::string>());
    if (!asset) report.Add(path, "/type", "unknown asset type \"" + type->get<std::string>() + "\"");
    return asset;
}

void AssetDatabase::LoadOnFirstUse(const std::type_info& type) { deferredTypes().insert(type); }

bool AssetDatabase::LoadsOnFirstUse(const std::type_info& type) { return deferredTypes().count(type) > 0; }

Asset* AssetDatabase::LoadForReference(std::string_view rawPath, const std::type_info& type, ContentReport& report) {
    // With deferring off, or for a type not registered as first-use, this is a plain Load.
    if (!m_deferring || !LoadsOnFirstUse(type)) return Load(rawPath, report);
    std::string path = Normalize(rawPath);
    // Unlike Load, this hands back a waiting asset without reading it.
    if (auto it = m_assets.find(path); it != m_assets.end()) return it->second.failed ? nullptr : it->second.asset.get();
    // Deferral needs a JSON config file inside the root. Other kinds go to Load, which also
    // reports paths that climb.
    if (lowerExtension(path) != ".json" || ("/" + path + "/").find("/../") != std::string::npos) return Load(path, report);
    std::unique_ptr<Asset> asset = TypeRegistry::CreateAsset(TypeRegistry::NameOf(type));
    if (!asset) return Load(path, report);
    asset->m_path = path;
    // Marks the asset as waiting: LoadPending is now true, and EnsureLoaded leads to FinishLoad on
    // this database.
    asset->m_database = this;
    Entry& entry = m_assets[path];
    entry.asset = std::move(asset);
    Asset* raw = entry.asset.get();
    // Listed in load order while still unread, so Loaded and FindAll include it at the place of
    // its first reference.
    m_order.push_back(raw);
    m_pending.push_back(raw);
    return raw;
}

void AssetDatabase::FinishLoad(Asset& asset, ContentReport& report) {
    // Makes a second call harmless: an asset already read has a null database. FinishPending
    // relies on this for queued assets that an accessor has read meanwhile.
    if (asset.m_database != this) return;
    // Cleared first: references back to this asset met while reading it take it as it is.
    asset.m_database = nullptr;
    const std::string& path = asset.m_path;
    nlohmann::json doc;
    // On this and the later early returns the object keeps its defaults, OnLoaded does not run,
    // and the entry is not marked failed, so pointers already handed out stay valid.
    if (!ReadJson(path, doc, report)) return;
    if (!doc.is_object()) {
        report.Add(path, "", "expected an object, got " + JsonReadArchive::KindOf(doc));
        return;
    }
    auto type = doc.find("type");
    // The object's class was fixed by the referring field, so the file must name exactly that
    // type; here "type" no longer selects the class as it does in loadJson.
    if (type == doc.end() || !type->is_string() || type->get_ref<const std::string&>() != asset.TypeName()) {
        std::string got = type == doc.end() ? std::string("no type") : type->is_string() ? type->get<std::string>() : JsonReadArchive::KindOf(*type);
        report.Add(path, "/type", std::string("expected an asset of type ") + asset.TypeName() + ", got " + got);
        return;
    }
    readFields(asset, doc, report);
    asset.OnLoaded();
}

bool AssetDatabase::LoadNextPending() {
    // Passes over assets read meanwhile by first use, so one call reads at most one queue entry.
    // True means a read was attempted, even if it only reported a problem.
    while (m_pendingDone < m_pending.size()) {
        Asset* asset = m_pending[m_pendingDone++];
        if (asset->LoadPending()) {
            FinishLoad(*asset, m_report);
            return true;
        }
    }
    // The queue is emptied only once the index has reached its end; until then finished entries
    // stay in front of m_pendingDone.
    m_pending.clear();
    m_pendingDone = 0;
    return false;
}

void AssetDatabase::FinishPending(ContentReport& report) {
    // Index-based: reading one asset may add more to the list.
    while (m_pendingDone < m_pending.size()) {
        Asset* asset = m_pending[m_pendingDone++];
        FinishLoad(*asset, report);
    }
    m_pending.clear();
    m_pendingDone = 0;
}

std::size_t AssetDatabase::PendingCount() const {
    // Entries past the index may have been read by first use, so they are tested one by one: with
    // 5 queued, 2 passed and 1 of the other 3 already read, the count is 2.
    return static_cast<std::size_t>(std::count_if(m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingDone), m_pending.end(),
                                                  [](const Asset* a) { return a->LoadPending(); }));
}

void AssetDatabase::readFields(Asset& asset, nlohmann::json& doc, ContentReport& report) {
    JsonReadArchive archive(doc, asset.m_path, "", report);
    asset.Serialize(archive);
    // "type" is consumed by loadJson or FinishLoad, not by Serialize, so it is named here as a
    // known field.
    archive.ReportUnknownFields({"type"});
}

Asset* AssetDatabase::Load(std::string_view rawPath, ContentReport& report) {
    std::string path = Normalize(rawPath);
    if (auto it = m_assets.find(path); it != m_assets.end()) {
        if (it->second.failed) return nullptr;
        Asset* known = it->second.asset.get();
        // A direct load wants the fields at once, so a waiting asset is read here, with problems
        // going to this caller's report.
        if (known->LoadPending()) FinishLoad(*known, report);
        return known;
    }
    // The added slashes make ".." match only as a whole segment: "../a" and "a/.." are refused,
    // "a..b.json" is not. Such paths get no entry, so each attempt reports again.
    if (path.empty() || ("/" + path + "/").find("/../") != std::string::npos) {
        report.Add(path, "", "not a content path");
        return nullptr;
    }

    std::string ext = lowerExtension(path);
    std::unique_ptr<Asset> asset;
    nlohmann::json doc;
    bool isJson = ext == ".json";
    if (isJson) {
        if (ReadJson(path, doc, report)) asset = loadJson(path, doc, report);
    } else if (auto loader = loaders().find(ext); loader != loaders().end()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(FullPath(path), ec)) report.Add(path, "", "file not found");
        else asset = loader->second(path, FullPath(path), report);
    } else {
        report.Add(path, "", "no loader for \"" + ext + "\" files");
    }

    Entry& entry = m_assets[path];
    if (!asset) {
        // Remembered so that every later reference to a broken file does not report it again.
        entry.failed = true;
        return nullptr;
    }
    // Set before readFields, which passes m_path to the archive as the file name for reports.
    asset->m_path = path;
    entry.asset = std::move(asset);
    Asset* raw = entry.asset.get();
    m_order.push_back(raw);
    // Fields load after the asset is known, so that assets referring to each other find each other.
    if (isJson && !dynamic_cast<Prefab*>(raw)) readFields(*raw, doc, report);
    raw->OnLoaded();
    return raw;
}

Asset* AssetDatabase::Find(std::string_view path) const {
    auto it = m_assets.find(Normalize(path));
    // A waiting asset is returned unread; its accessors still trigger the read.
    return it == m_assets.end() || it->second.failed ? nullptr : it->second.asset.get();
}

Asset* AssetDatabase::Add(std::string rawPath, std::unique_ptr<Asset> asset) {
    std::string path = Normalize(rawPath);
    // When the path is taken, the asset passed in is destroyed on return, so callers must go on
    // with the returned pointer.
    if (auto it = m_assets.find(path); it != m_assets.end() && !it->second.failed) return it->second.asset.get();
    if (!asset) return nullptr;
    asset->m_path = path;
    Entry& entry = m_assets[path];
    // A path that failed earlier can be filled this way, and later loads then return this asset.
    // OnLoaded is not called for it.
    entry.failed = false;
    entry.asset = std::move(asset);
    m_order.push_back(entry.asset.get());
    return entry.asset.get();
}

std::vector<Asset*> AssetDatabase::LoadAll(std::string_view folder, ContentReport& report) {
    std::vector<std::string> paths;
    std::error_code ec;
    std::filesystem::path dir = FullPath(folder);
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = lowerExtension(it->path().string());
        if (ext != ".json" && !HasLoader(ext)) continue;
        // Made relative to the root, not to the folder, so that the result is the same key other
        // loads use.
        paths.push_back(std::filesystem::relative(it->path(), m_root, ec).generic_string());
    }
    if (ec && paths.empty()) report.Add(Normalize(folder), "", "folder not found");
    // Directory iteration has no fixed order; sorting keeps load order, and with it FindAll, the
    // same between runs.
    std::sort(paths.begin(), paths.end());
    std::vector<Asset*> out;
    for (auto& p : paths)
        if (Asset* a = Load(p, report)) out.push_back(a);
    return out;
}

void AssetDatabase::Clear() {
    // m_pending and m_order hold raw pointers to objects owned by m_assets, so all of them are
    // emptied together. The root, the deferring switch, the parsed cache and the registered
    // loaders stay.
    m_pending.clear();
    m_pendingDone = 0;
    m_order.clear();
    m_assets.clear();
    m_report.Clear();
}

void AssetDatabase::reportWrongType(std::string_view path, Asset* asset, const std::type_info& wanted, ContentReport& report) {
    // The asset itself stays loaded under its path; only the typed request that called this gets
    // null.
    report.Add(Normalize(path), "", "expected an asset of type " + JsonReadArchive::TypeLabel(wanted) + ", got " + asset->TypeName());
}

}  // namespace engine
