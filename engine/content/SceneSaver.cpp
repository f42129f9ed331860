/*
 * Converts live node trees into the JSON layout that SceneLoader reads and writes it to disk. The
 * ToJson overloads settle which top nodes are saved, then a Writer recurses through them, letting
 * each component's Serialize fill a JsonWriteArchive. References met on the way are turned into
 * paths by RelativePath, which needs the same list of top nodes to tell inside from outside. Nodes
 * and components already marked for destruction are left out.
 */
#include "engine/content/SceneSaver.h"

#include <algorithm>
#include <fstream>

#include "engine/content/JsonWriteArchive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

using nlohmann::json;

namespace {

// Climbs from the node itself, so a listed top node is its own top; null means the node lies
// outside the saved trees.
const Node* topOf(const Node& n, const std::vector<const Node*>& roots) {
    for (const Node* p = &n; p; p = p->Parent())
        if (std::find(roots.begin(), roots.end(), p) != roots.end()) return p;
    return nullptr;
}

class Writer {
public:
    Writer(const std::vector<const Node*>& roots, ContentReport& report) : m_roots(roots), m_report(report) {}

    // `path` is used only for reports and mirrors where the node lands in the output.
    json node(const Node& n, const std::string& path) {
        json out = json::object();
        out["name"] = n.Name();
        // Active state and layer are written only when they differ from active and 0, which relies
        // on a newly created node starting with those values.
        if (!n.ActiveSelf()) out["active"] = false;
        if (n.Layer() != 0) out["layer"] = n.Layer();
        JsonWriteArchive t;
        glm::vec3 position = n.LocalPosition(), scale = n.LocalScale();
        glm::quat rotation = n.LocalRotation();
        t("position", position);
        t("rotation", rotation);
        t("scale", scale);
        out["transform"] = t.Result();
        // Indices come from the output array, not the live list: if the second of three components
        // is being destroyed, the third is written and reported as index 1.
        json components = json::array();
        for (auto& c : n.Components())
            if (!c->IsDestroyRequested())
                components.push_back(component(*c, path + "/components/" + std::to_string(components.size())));
        if (!components.empty()) out["components"] = std::move(components);
        json children = json::array();
        for (auto& child : n.Children())
            if (!child->IsDestroyRequested()) children.push_back(node(*child, path + "/children/" + std::to_string(children.size())));
        if (!children.empty()) out["children"] = std::move(children);
        return out;
    }

private:
    json component(Component& c, const std::string& path) {
        // typeid on the reference gives the dynamic type, so the name registered for the concrete
        // class is used, with TypeName as the fallback.
        std::string type = TypeRegistry::NameOf(typeid(c));
        if (type.empty()) type = c.TypeName();
        json out = {{"type", type}};
        if (!c.Enabled()) out["enabled"] = false;
        JsonWriteArchive a;
        const Node* owner = c.GetNode();
        a.SetReferenceWriter([&](Object* o, const std::type_info&) -> json {
            auto* targetComponent = dynamic_cast<Component*>(o);
            // A reference to a component is located through its node; an object that is neither
            // kind leaves `target` null.
            const Node* target = targetComponent ? targetComponent->GetNode() : dynamic_cast<Node*>(o);
            std::string relative = target ? SceneSaver::RelativePath(*owner, *target, m_roots) : std::string();
            if (relative.empty()) {
                m_report.Add("(saved nodes)", path,
                             "a reference to \"" + (target ? target->PathFrom(nullptr) : std::string("?")) +
                                 "\" leaves the saved nodes and was written as null");
                return nullptr;
            }
            // Components are written with their type, because a bare path would make the loader
            // pick the first component fitting the field.
            if (!targetComponent) return relative;
            std::string targetType = TypeRegistry::NameOf(typeid(*targetComponent));
            return json{{"node", relative}, {"component", targetType.empty() ? targetComponent->TypeName() : targetType}};
        });
        c.Serialize(a);
        // Fields go flat beside "type", the layout readComponentFields expects.
        for (auto& [key, value] : a.Result().items()) out[key] = value;
        return out;
    }

    // A reference only, so the caller's list must outlive the Writer.
    const std::vector<const Node*>& m_roots;
    ContentReport& m_report;
};

}  // namespace

std::string SceneSaver::RelativePath(const Node& from, const Node& to, const std::vector<const Node*>& roots) {
    const Node* fromTop = topOf(from, roots);
    const Node* toTop = topOf(to, roots);
    if (!toTop) return {};
    // Also covers a `from` outside the saved trees, whose top is null.
    if (fromTop != toTop) return "/" + to.PathFrom(toTop->Parent());
    // Up to the closest common ancestor, then down by names.
    std::string up;
    const Node* common = &from;
    // Ends at the shared top node at the latest. From Root/A/X to Root/B it steps up twice, giving
    // "../..", and the way down adds "B" for "../../B".
    while (!to.IsChildOf(common)) {
        up += up.empty() ? ".." : "/..";
        common = common->Parent();
    }
    std::string down = to.PathFrom(common);
    if (up.empty()) return down.empty() ? "." : down;
    return down.empty() ? up : up + "/" + down;
}

json SceneSaver::ToJson(const Node& root, ContentReport& report) {
    std::vector<const Node*> roots{&root};
    return Writer(roots, report).node(root, "");
}

json SceneSaver::ToJson(const std::vector<const Node*>& roots, ContentReport& report) {
    Writer writer(roots, report);
    json list = json::array();
    for (const Node* r : roots) list.push_back(writer.node(*r, "/roots/" + std::to_string(list.size())));
    // The inner pair starting with a string makes nlohmann build an object here, not an array.
    return json{{"roots", std::move(list)}};
}

json SceneSaver::ToJson(const Scene& scene, ContentReport& report) {
    std::vector<const Node*> roots;
    // References to a root dropped here count as leaving the saved nodes.
    for (auto& r : scene.Roots())
        if (!r->IsDestroyRequested()) roots.push_back(r.get());
    return ToJson(roots, report);
}

bool SceneSaver::Save(const json& document, const std::filesystem::path& file, ContentReport& report) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << document.dump(2) << '\n';
    // Tested after the write, so one check covers a failed open and a failed output. Opening has
    // already truncated any previous file.
    if (!out) {
        report.Add(file.generic_string(), "", "cannot write the file");
        return false;
    }
    return true;
}

}  // namespace engine
