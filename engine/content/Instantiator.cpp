/*
 * Deep-copies a node subtree in two passes and puts the result into a scene. Copier first builds
 * the nodes and blank components while recording which copy belongs to which original, then moves
 * the fields of each pair by writing one component to JSON and reading that JSON into its twin.
 * Object and asset pointers travel through the JSON as indices into temporary vectors. Clone
 * returns the finished tree detached; Instantiate chooses a scene and hands the tree to
 * SceneLoader for adoption.
 */
#include "engine/content/Instantiator.h"

#include <unordered_map>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/JsonReadArchive.h"
#include "engine/content/JsonWriteArchive.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

using nlohmann::json;

namespace {

// Meant for a single run(): m_map and m_pairs are not cleared, so a second run would copy fields
// into the first tree as well. The original and the report are held by reference and must outlive
// it.
class Copier {
public:
    Copier(const Node& original, ContentReport& report) : m_original(original), m_report(report) {}

    std::unique_ptr<Node> run() {
        auto root = std::make_unique<Node>(m_original.Name());
        copyStructure(m_original, *root);
        for (auto& [from, to] : m_pairs) copyFields(*from, *to);
        return root;
    }

private:
    // Nodes and empty components first, so that every reference into the subtree has a target.
    void copyStructure(const Node& from, Node& to) {
        m_map[&from] = &to;
        to.SetName(from.Name());
        to.SetLayer(from.Layer());
        to.SetActive(from.ActiveSelf());
        to.SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        for (auto& c : from.Components()) {
            if (c->IsDestroyRequested()) continue;
            const Component& component = *c;
            // typeid on a reference to a polymorphic object gives the dynamic type, so the name
            // looked up is that of the concrete component class.
            std::string type = TypeRegistry::NameOf(typeid(component));
            auto created = type.empty() ? nullptr : TypeRegistry::CreateComponent(type);
            if (!created) {
                Log::Error("Instantiate: {0} on {1} is not a registered component type and was not copied", c->TypeName(),
                           from.Name());
                continue;
            }
            Component* copy = to.AddComponentOwned(std::move(created));
            copy->SetEnabled(c->Enabled());
            // Components skipped above never get here and so have no entry; copyFields takes a
            // missing entry as the sign to ask inside().
            m_map[c.get()] = copy;
            m_pairs.emplace_back(c.get(), copy);
        }
        for (auto& child : from.Children()) {
            // Skipping the child drops its whole branch, since the recursion is what would reach
            // its descendants.
            if (child->IsDestroyRequested()) continue;
            copyStructure(*child, *to.CreateChild(child->Name()));
        }
    }

    // A component is judged by the node it sits on. A null pointer fails both casts and gives
    // false.
    bool inside(Object* o) const {
        const Node* node = dynamic_cast<Node*>(o);
        if (!node)
            if (auto* c = dynamic_cast<Component*>(o)) node = c->GetNode();
        return node && node->IsChildOf(&m_original);
    }

    // Serialize runs twice, first on the original as a writer and then on the copy as a reader.
    // The third reference written becomes {"$object": 2}, and objects.at(2) returns the same
    // pointer on the way back; the indices mean nothing outside this call.
    void copyFields(Component& from, Component& to) {
        std::vector<Object*> objects;
        std::vector<Asset*> assets;
        JsonWriteArchive writer;
        writer.SetReferenceWriter([&](Object* o, const std::type_info&) {
            objects.push_back(o);
            return json{{"$object", objects.size() - 1}};
        });
        writer.SetAssetWriter([&](Asset* a) {
            assets.push_back(a);
            return json{{"$asset", assets.size() - 1}};
        });
        from.Serialize(writer);

        // Mode::Copy switches off the reader's report of unknown fields. The reader keeps a
        // pointer to the writer's result, so the writer has to stay alive until the second
        // Serialize is done.
        JsonReadArchive reader(writer.Result(), "(copy of " + m_original.Name() + ")", "", m_report, Archive::Mode::Copy);
        reader.SetReferenceReader([&](const json& v, Archive::ReferenceSlot slot, const std::type_info&, Archive::ObjectFilter accepts,
                                      const std::string&) {
            Object* target = nullptr;
            if (v.is_object() && v.contains("$object")) {
                Object* o = objects.at(v["$object"].get<std::size_t>());
                auto mapped = m_map.find(o);
                // Inside the subtree: its copy; a part that could not be copied: none; outside: kept.
                target = mapped != m_map.end() ? mapped->second : (inside(o) ? nullptr : o);
            }
            // The slot is assigned even when the target is null or refused by the filter, so the
            // copy does not silently keep its default.
            slot.assign(slot.handle, target && accepts(target) ? target : nullptr);
        });
        // The copy shares the original's assets, as the very same pointers are handed back.
        // Returning true for null as well makes an empty asset field overwrite the copy's default.
        reader.SetAssetReader([&](const json& v, Asset*& asset, const std::type_info&, Archive::AssetFilter, const std::string&) {
            asset = v.is_object() && v.contains("$asset") ? assets.at(v["$asset"].get<std::size_t>()) : nullptr;
            return true;
        });
        to.Serialize(reader);
    }

    const Node& m_original;
    ContentReport& m_report;
    std::unordered_map<const Object*, Object*> m_map;
    std::vector<std::pair<Component*, Component*>> m_pairs;
};

// The parent's scene wins over the original's, and the current runtime's comes last. Both
// arguments may be null, and a parent that is in no scene is passed over. Null means none of the
// three gave a scene.
Scene* sceneFor(const Node* original, Node* parent) {
    if (parent && parent->GetScene()) return parent->GetScene();
    if (original && original->GetScene()) return original->GetScene();
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? &runtime->GetScene() : nullptr;
}

}  // namespace

std::unique_ptr<Node> Instantiator::Clone(const Node& original, ContentReport& report) {
    auto copy = Copier(original, report).run();
    // Has to follow run(), when the fields that setRefs may look at have been read.
    SceneLoader::RunSetRefs(*copy);
    return copy;
}

Node* Instantiator::Instantiate(const Node* original, Node* parent) {
    if (!original) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    Scene* scene = sceneFor(original, parent);
    if (!scene) {
        Log::Error("Instantiate: no scene to put the copy of {0} in", original->Name());
        return nullptr;
    }
    ContentReport report;
    std::vector<std::unique_ptr<Node>> one;
    one.push_back(Clone(*original, report));
    return SceneLoader::AdoptAll(std::move(one), *scene, parent).front();
}

Node* Instantiator::Instantiate(std::string_view prefabPath, Node* parent) {
    Scene* scene = sceneFor(nullptr, parent);
    if (!scene) {
        Log::Error("Instantiate: no scene to put {0} in", std::string(prefabPath));
        return nullptr;
    }
    return SceneLoader::Instantiate(prefabPath, *scene, parent);
}

}  // namespace engine
