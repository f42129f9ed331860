/*
 * Turns parsed scene and prefab JSON into detached node trees and then hands them to a scene. A
 * Builder walks the document recursively, creating nodes and components and queuing their
 * references in a ReferenceResolver; when the walk ends the queue is resolved, and BuildRoots then
 * runs setRefs over the finished trees. A prefab instance goes through the same walk with its own
 * file context and resolver, after which the instance's own fields, overrides and additions are
 * laid on top. Problems go to a ContentReport while the walk continues with what remains. AdoptAll
 * comes last: trees enter the scene inactive and are switched on afterwards.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <initializer_list>

#include "engine/content/AssetDatabase.h"
#include "engine/content/JsonReadArchive.h"
#include "engine/content/Prefab.h"
#include "engine/content/ReferenceResolver.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

using nlohmann::json;

namespace {

// The file whose JSON is being read: where problems are reported and references resolve.
struct FileContext {
    std::string file;
    ReferenceResolver* resolver;
    // Shared because queued references keep hold of it until they resolve. Roots appended later
    // are seen through the same object, so a "/" path in the first root can reach the last one.
    std::shared_ptr<ReferenceResolver::Scope> scope;
};

std::string indexed(const std::string& path, const char* key, std::size_t i) {
    return JsonReadArchive::JoinPath(path, key) + "/" + std::to_string(i);
}

// Holds the state of one build: the report, the optional origin list and the chain of prefabs
// being expanded. File-specific state travels in FileContext instead, since a nested prefab
// switches file in mid-walk.
class Builder {
public:
    Builder(ContentReport& report, std::vector<SceneLoader::ComponentOrigin>* origins) : m_report(report), m_origins(origins) {}

    // The result is empty when the document is not an object or when "roots" yields no usable
    // entry. Entries of the wrong kind are skipped, so positions in the result may differ from the
    // file: [node, 5, node] gives two roots and one report for index 1.
    std::vector<std::unique_ptr<Node>> buildDocument(const json& doc, const std::string& file) {
        std::vector<std::unique_ptr<Node>> roots;
        if (!doc.is_object()) {
            m_report.Add(file, "", "expected a node object, got " + JsonReadArchive::KindOf(doc));
            return roots;
        }
        ReferenceResolver resolver(file);
        FileContext ctx{file, &resolver, std::make_shared<ReferenceResolver::Scope>()};
        auto addRoot = [&](const json& item, const std::string& path) {
            roots.push_back(std::make_unique<Node>());
            // The scope keeps the raw node pointer, which stays valid when the vector of
            // unique_ptr grows and moves its elements.
            ctx.scope->roots.push_back(roots.back().get());
            fillNode(roots.back().get(), item, ctx, path);
        };
        // Without "roots" the document itself is the node, so its JSON path is empty.
        if (!doc.contains("roots")) {
            addRoot(doc, "");
        } else {
            JsonReadArchive top(doc, file, "", m_report);
            top.ReportUnknownFields({"roots"});
            forEachObject(doc, "roots", file, "", "a node object", addRoot);
        }
        // Has to wait until every root is filled, as a reference may name a node that appears
        // later in the file.
        resolver.ResolveAll(m_report);
        return roots;
    }

private:
    // The shape check every list in a node shares: the array under `key` (absent: nothing to do),
    // each of its objects handed to `visit` with its JSON path; a value of another kind is reported
    // as not being `expected`.
    template <class Visit>
    void forEachObject(const json& j, const char* key, const std::string& file, const std::string& path,
                       const char* expected, Visit&& visit) {
        auto list = j.find(key);
        if (list == j.end()) return;
        if (!list->is_array()) {
            m_report.Add(file, JsonReadArchive::JoinPath(path, key), "expected an array, got " + JsonReadArchive::KindOf(*list));
            return;
        }
        // A bad entry costs only itself; later ones are still visited, and their paths keep the
        // index they have in the file.
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& item = (*list)[i];
            std::string itemPath = indexed(path, key, i);
            if (item.is_object()) visit(item, itemPath);
            else m_report.Add(file, itemPath, std::string("expected ") + expected + ", got " + JsonReadArchive::KindOf(item));
        }
    }

    // A type name, or null (reported at `path`) when the value is not a string.
    const std::string* typeName(const json& value, const std::string& file, const std::string& path) {
        // Points into the JSON value, so it is usable only while the document lives unchanged.
        if (value.is_string()) return &value.get_ref<const std::string&>();
        m_report.Add(file, path, "expected a type name, got " + JsonReadArchive::KindOf(value));
        return nullptr;
    }

    // "enabled", then the component's own fields; any other key is reported as unknown.
    void readComponentFields(Component* comp, Node* node, const json& fields, const FileContext& ctx,
                             const std::string& path, std::initializer_list<std::string_view> otherKeys) {
        JsonReadArchive a(fields, ctx.file, path, m_report);
        // Must be set before Serialize, which is where the component's reference fields are
        // visited and handed to this reader.
        a.SetReferenceReader(referenceReader(node, ctx));
        // Seeded with the current state, so a missing key changes nothing: a component disabled in
        // its prefab stays disabled when an override leaves "enabled" out.
        bool enabled = comp->Enabled();
        a("enabled", enabled);
        comp->SetEnabled(enabled);
        comp->Serialize(a);
        // Comes after the reads, so that fields visited by Serialize count as known. `otherKeys`
        // names those consumed elsewhere, such as "type" when the fields sit directly in the
        // component object.
        a.ReportUnknownFields(otherKeys);
    }

    // Expects an object. The mere presence of "prefab" selects the instance path, even with a
    // value of the wrong kind, which fillInstance then reports.
    void fillNode(Node* node, const json& j, const FileContext& ctx, const std::string& path) {
        if (j.contains("prefab")) {
            fillInstance(node, j, ctx, path);
            return;
        }
        // The listed keys are read by the two calls below; naming them here keeps them from being
        // reported as unknown.
        applyNodeFields(*node, j, ctx, path, {"components", "children"});
        addComponents(node, j, ctx, path);
        addChildren(node, j, ctx, path);
    }

    // name, active, layer and transform; absent ones keep what the node has (prefab values).
    void applyNodeFields(Node& node, const json& j, const FileContext& ctx, const std::string& path,
                         std::initializer_list<std::string_view> otherKeys) {
        // Each value starts as the node's current one and is written back after the read. That
        // lets one method serve new nodes, prefab instances and override entries alike.
        JsonReadArchive a(j, ctx.file, path, m_report);
        std::string name = node.Name();
        a("name", name);
        node.SetName(name);
        bool active = node.ActiveSelf();
        a("active", active);
        node.SetActive(active);
        int layer = node.Layer();
        a("layer", layer);
        // Both ends are allowed: 31 is set, while 32 or -1 is reported and the node keeps its
        // former layer.
        if (layer < 0 || layer > 31)
            m_report.Add(ctx.file, JsonReadArchive::JoinPath(path, "layer"),
                         "expected a layer 0..31, got " + std::to_string(layer));
        else node.SetLayer(layer);

        if (auto t = j.find("transform"); t != j.end()) {
            std::string tpath = JsonReadArchive::JoinPath(path, "transform");
            if (!t->is_object()) {
                m_report.Add(ctx.file, tpath, "expected an object, got " + JsonReadArchive::KindOf(*t));
            } else {
                JsonReadArchive ta(*t, ctx.file, tpath, m_report);
                // Read into locals first, so a transform that gives only "position" writes the old
                // rotation and scale back unchanged.
                glm::vec3 position = node.LocalPosition();
                glm::quat rotation = node.LocalRotation();
                glm::vec3 scale = node.LocalScale();
                ta("position", position);
                ta("rotation", rotation);
                // A single number is a uniform scale.
                auto s = t->find("scale");
                // Three cases follow. With "scale": 2 the factor becomes 2 and the scale (2, 2,
                // 2); a number that ReadFloat rejects is reported and the old scale stays;
                // anything else, including no "scale" at all, goes through the archive as a
                // vector.
                bool uniform = s != t->end() && s->is_number();
                float factor = 1.f;
                if (uniform && JsonReadArchive::ReadFloat(*s, factor)) scale = glm::vec3(factor);
                else if (uniform) m_report.Add(ctx.file, JsonReadArchive::JoinPath(tpath, "scale"),
                                               "expected a number within the float range, got " + JsonReadArchive::NumberText(*s));
                else ta("scale", scale);
                // A uniform scale was taken straight from the JSON and not through `ta`, so it has
                // to be named here or it would be reported as unknown.
                ta.ReportUnknownFields(uniform ? std::initializer_list<std::string_view>{"scale"}
                                               : std::initializer_list<std::string_view>{});
                node.SetLocalPositionAndRotation(position, rotation);
                node.SetLocalScale(scale);
            }
        }
        // "transform" was looked up directly in the JSON above, so it joins the caller's keys.
        // What is left after these and the three plain fields is reported key by key.
        std::vector<std::string_view> ignored(otherKeys);
        ignored.push_back("transform");
        for (auto& [key, value] : j.items()) {
            if (key == "name" || key == "active" || key == "layer") continue;
            if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
            m_report.Add(ctx.file, JsonReadArchive::JoinPath(path, key), "unknown field \"" + key + "\"");
        }
    }

    // Captures the resolver pointer and a copy of the shared scope rather than `ctx` itself. The
    // reader assigns nothing: it only queues the slot, with `owner` as the node relative paths
    // start from. The Builder and the resolver must outlive it.
    JsonReadArchive::ReferenceReader referenceReader(Node* owner, const FileContext& ctx) {
        return [this, owner, resolver = ctx.resolver, scope = ctx.scope](const json& value, Archive::ReferenceSlot slot,
                                                                         const std::type_info& type, Archive::ObjectFilter accepts,
                                                                         const std::string& jsonPath) {
            resolver->Request(value, slot, type, accepts, owner, scope, jsonPath, m_report);
        };
    }

    // A missing, non-string or unregistered type drops that one component with a report; the
    // others on the node are still added.
    void addComponents(Node* node, const json& j, const FileContext& ctx, const std::string& path) {
        forEachObject(j, "components", ctx.file, path, "a component object", [&](const json& c, const std::string& cpath) {
            auto type = c.find("type");
            if (type == c.end()) {
                m_report.Add(ctx.file, cpath, "a component needs a \"type\"");
                return;
            }
            const std::string* name = typeName(*type, ctx.file, cpath + "/type");
            if (!name) return;
            auto created = TypeRegistry::CreateComponent(*name);
            if (!created) {
                m_report.Add(ctx.file, cpath + "/type", "unknown component type \"" + *name + "\"");
                return;
            }
            // The node takes ownership here; `comp` stays as a plain pointer for the origin entry
            // and the field reading below.
            Component* comp = node->AddComponentOwned(std::move(created));
            // For a component that comes from a prefab, the file and path recorded are those
            // inside the prefab, because `ctx` is then the inner context.
            if (m_origins) m_origins->push_back({comp, ctx.file, cpath});
            readComponentFields(comp, node, c, ctx, cpath, {"type"});
        });
    }

    void addChildren(Node* node, const json& j, const FileContext& ctx, const std::string& path) {
        forEachObject(j, "children", ctx.file, path, "a node object", [&](const json& c, const std::string& cpath) {
            // "Node" is the name a child keeps when its JSON gives none, since applyNodeFields
            // starts from the existing name.
            fillNode(node->CreateChild("Node"), c, ctx, cpath);
        });
    }

    // Layers are applied from the inside out: prefab content, the instance's node fields,
    // overrides, then added components and children. When the prefab can't be used, the later
    // layers still run, leaving a node with its own name, transform and children in place.
    void fillInstance(Node* node, const json& j, const FileContext& ctx, const std::string& path) {
        // The const operator[] requires the key to exist; fillNode has checked that before
        // calling.
        const json& ref = j["prefab"];
        std::string ppath = JsonReadArchive::JoinPath(path, "prefab");
        if (!ref.is_string()) {
            m_report.Add(ctx.file, ppath, "expected a prefab path, got " + JsonReadArchive::KindOf(ref));
        } else {
            std::string prefabPath = AssetDatabase::Normalize(ref.get<std::string>());
            AssetDatabase& db = AssetDatabase::Instance();
            // The stack holds only prefabs being expanded at this moment, in normalized form so
            // that spellings compare equal. Two sibling instances of one prefab are therefore
            // fine, while A holding B holding A is stopped before it recurses without end.
            if (std::find(m_prefabStack.begin(), m_prefabStack.end(), prefabPath) != m_prefabStack.end()) {
                m_report.Add(ctx.file, ppath, "prefab \"" + prefabPath + "\" contains itself");
            } else if (!db.Exists(prefabPath)) {
                m_report.Add(ctx.file, ppath, "missing prefab \"" + prefabPath + "\"");
            } else if (Asset* asset = db.Load(prefabPath, m_report)) {
                if (auto* prefab = dynamic_cast<Prefab*>(asset)) {
                    // The prefab's own references point inside it: resolve them before the
                    // instance's overrides change any field again.
                    ReferenceResolver resolver(prefabPath);
                    FileContext inner{prefabPath, &resolver, std::make_shared<ReferenceResolver::Scope>()};
                    // Inside the prefab, "/" paths start at the instance node. They resolve before
                    // the instance's own name is applied further down, so "/Box/Lid" still matches
                    // when the instance is called "Box2".
                    inner.scope->roots.push_back(node);
                    m_prefabStack.push_back(prefabPath);
                    // JSON paths restart at "" because reports from here on name the prefab's
                    // file.
                    if (prefab->Document().is_object()) fillNode(node, prefab->Document(), inner, "");
                    m_prefabStack.pop_back();
                    resolver.ResolveAll(m_report);
                } else {
                    m_report.Add(ctx.file, ppath, std::string("expected a prefab, got ") + asset->TypeName() + " \"" + prefabPath + "\"");
                }
            }
        }
        applyNodeFields(*node, j, ctx, path, {"prefab", "overrides", "components", "children"});
        // Runs before the additions, so an override can reach only what the prefab brought, not a
        // component or child the same instance adds.
        applyOverrides(node, j, ctx, path);
        addComponents(node, j, ctx, path);
        addChildren(node, j, ctx, path);
    }

    void applyOverrides(Node* instance, const json& j, const FileContext& ctx, const std::string& path) {
        // Kept per instance. Overrides made deeper inside the prefab used that prefab's resolver,
        // which has already finished, so they don't count against this list.
        std::vector<Component*> overridden;
        forEachObject(j, "overrides", ctx.file, path, "an override object", [&](const json& o, const std::string& opath) {
            applyOverride(instance, o, ctx, opath, overridden);
        });
    }

    // One entry: node fields for the node at "path" in the prefab, then fields of one of its components.
    void applyOverride(Node* instance, const json& o, const FileContext& ctx, const std::string& opath,
                       std::vector<Component*>& overridden) {
        // Stays empty when "path" is absent, which selects the instance root.
        std::string target;
        JsonReadArchive(o, ctx.file, opath, m_report)("path", target);
        // No roots are passed, so a path starting with "/" finds nothing and is reported.
        Node* node = target.empty() ? instance : ReferenceResolver::FindNode(instance, target, {});
        if (!node) {
            m_report.Add(ctx.file, opath + "/path", "no node \"" + target + "\" in the prefab");
            return;
        }
        // Node fields apply even if the component part of the entry is then rejected. Several
        // entries may target one node, each for a different component.
        applyNodeFields(*node, o, ctx, opath, {"path", "component", "fields"});
        Component* comp = overriddenComponent(*node, o, ctx, opath, target);
        if (!comp) return;
        // Reading a component twice could move the storage of references still waiting to resolve.
        if (std::find(overridden.begin(), overridden.end(), comp) != overridden.end()) {
            m_report.Add(ctx.file, opath, "this component already has an override entry; put all its fields in one");
            return;
        }
        // Recorded before "fields" is looked at, so an entry without fields also uses up the
        // component's single override.
        overridden.push_back(comp);
        auto fields = o.find("fields");
        if (fields == o.end()) return;
        // Reference paths in the fields are relative to `node`, the component's own node, but they
        // are queued with the outer file's resolver and so may lead to nodes outside the prefab.
        if (fields->is_object()) readComponentFields(comp, node, *fields, ctx, opath + "/fields", {});
        else m_report.Add(ctx.file, opath + "/fields", "expected an object, got " + JsonReadArchive::KindOf(*fields));
    }

    // The component an override entry names on `node`, or null (reported when the entry is wrong).
    Component* overriddenComponent(const Node& node, const json& o, const FileContext& ctx, const std::string& opath,
                                   const std::string& target) {
        // An entry without "component" is a plain node override and returns null silently, unless
        // it has "fields" with nowhere to go.
        auto type = o.find("component");
        if (type == o.end()) {
            if (o.contains("fields")) m_report.Add(ctx.file, opath + "/fields", "fields need a \"component\" to go to");
            return nullptr;
        }
        const std::string* name = typeName(*type, ctx.file, opath + "/component");
        if (!name) return nullptr;
        // Matches the exact type name and takes the first hit, so with two components of one type
        // on a node only the first can be overridden.
        for (auto& c : node.Components())
            if (c->TypeName() == *name) return c.get();
        m_report.Add(ctx.file, opath + "/component",
                     "no component " + *name + " on " + (target.empty() ? std::string("the prefab root") : "\"" + target + "\""));
        return nullptr;
    }

    ContentReport& m_report;
    // May be null, in which case no origins are recorded.
    std::vector<SceneLoader::ComponentOrigin>* m_origins;
    std::vector<std::string> m_prefabStack;
};

Prefab* loadPrefab(std::string_view path, ContentReport& report) {
    AssetDatabase& db = AssetDatabase::Instance();
    std::string p = AssetDatabase::Normalize(path);
    if (!db.Exists(p)) {
        report.Add(p, "", "missing prefab \"" + p + "\"");
        return nullptr;
    }
    return db.Load<Prefab>(p, report);
}

}  // namespace

// setRefs starts only after buildDocument has resolved every reference and built all roots, so a
// component can use its assigned fields and look into the other trees.
std::vector<std::unique_ptr<Node>> SceneLoader::BuildRoots(const Prefab& prefab, ContentReport& report,
                                                           std::vector<ComponentOrigin>* origins) {
    Builder builder(report, origins);
    auto roots = builder.buildDocument(prefab.Document(), prefab.Path());
    for (auto& r : roots) RunSetRefs(*r);
    return roots;
}

// With several roots the first is returned and the others are destroyed along with the vector.
std::unique_ptr<Node> SceneLoader::Build(const Prefab& prefab, ContentReport& report) {
    auto roots = BuildRoots(prefab, report);
    if (roots.empty()) return nullptr;
    if (roots.size() > 1)
        report.Add(prefab.Path(), "/roots", "expected one root node for a prefab, got " + std::to_string(roots.size()));
    return std::move(roots.front());
}

std::unique_ptr<Node> SceneLoader::Build(std::string_view path, ContentReport& report) {
    Prefab* prefab = loadPrefab(path, report);
    return prefab ? Build(*prefab, report) : nullptr;
}

// Wraps the single tree in a vector to share AdoptAll's activation order; with exactly one element
// going in, front() is valid.
Node* SceneLoader::Instantiate(std::string_view path, Scene& scene, Node* parent, ContentReport& report) {
    auto root = Build(path, report);
    if (!root) return nullptr;
    std::vector<std::unique_ptr<Node>> one;
    one.push_back(std::move(root));
    return AdoptAll(std::move(one), scene, parent).front();
}

Node* SceneLoader::Instantiate(std::string_view path, Scene& scene, Node* parent) {
    return Instantiate(path, scene, parent, AssetDatabase::Instance().Report());
}

// An empty result can mean a file that failed to load or one without usable roots; the report
// tells them apart.
std::vector<Node*> SceneLoader::LoadScene(std::string_view path, Scene& scene, ContentReport& report) {
    Prefab* prefab = loadPrefab(path, report);
    if (!prefab) return {};
    return AdoptAll(BuildRoots(*prefab, report), scene, nullptr);
}

std::vector<Node*> SceneLoader::LoadScene(std::string_view path, Scene& scene) {
    return LoadScene(path, scene, AssetDatabase::Instance().Report());
}

std::vector<Node*> SceneLoader::AdoptAll(std::vector<std::unique_ptr<Node>> roots, Scene& scene, Node* parent) {
    std::vector<Node*> adopted;
    std::vector<bool> active;
    // Adopted inactive first, so that every top node is in the scene before the first Awake.
    for (auto& r : roots) {
        // The flag must be saved before the next line clears it. For an active A and an inactive
        // B, `active` is {true, false}, and only A is switched on in the second loop.
        active.push_back(r->ActiveSelf());
        r->SetActive(false);
        adopted.push_back(scene.Adopt(std::move(r), parent));
    }
    for (std::size_t i = 0; i < adopted.size(); ++i)
        if (active[i]) adopted[i]->SetActive(true);
    return adopted;
}

// The child count is read after this node's own setRefs calls and again on each pass, so children
// attached during the walk are visited too.
void SceneLoader::RunSetRefs(Node& root) {
    for (auto& c : root.Components()) c->setRefs();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) RunSetRefs(*root.Child(i));
}

}  // namespace engine
