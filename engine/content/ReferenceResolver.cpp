/*
 * Turns the node references of a file into pointers in two steps. Request checks the form of a
 * value and queues it with the slot to fill; ResolveAll later walks each path from its owner and
 * assigns the slot. The delay lets a reference name a node that is built after it. Owners and
 * slots must therefore stay alive until ResolveAll has run.
 */
#include "engine/content/ReferenceResolver.h"

#include "engine/content/JsonReadArchive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
// {"node": path} or {"node": path, "component": type}, nothing else.
bool isObjectForm(const nlohmann::json& v) {
    // The order matters: indexing a const object by a key it lacks is undefined, so contains()
    // comes first.
    if (!v.is_object() || !v.contains("node") || !v["node"].is_string()) return false;
    for (auto& [key, item] : v.items())
        if (key != "node" && !(key == "component" && item.is_string())) return false;
    return true;
}
}  // namespace

void ReferenceResolver::Request(const nlohmann::json& value, Archive::ReferenceSlot slot, const std::type_info& type,
                                Archive::ObjectFilter accepts, Node* owner, std::shared_ptr<Scope> scope, std::string jsonPath,
                                ContentReport& report) {
    Pending p{slot, &type, accepts, owner, std::move(scope), std::move(jsonPath)};
    if (value.is_null()) {
        // Null is queued too, so that ResolveAll clears the slot instead of leaving its old value.
        p.isNull = true;
    } else if (value.is_string()) {
        p.nodePath = value.get<std::string>();
    } else if (isObjectForm(value)) {
        p.nodePath = value["node"].get<std::string>();
        if (value.contains("component")) p.component = value["component"].get<std::string>();
    } else {
        // A value of the wrong form is reported and not queued, so its slot is left untouched.
        report.Add(m_file, p.jsonPath,
                   "expected a node path or {\"node\": path, \"component\": type}, got " + JsonReadArchive::KindOf(value));
        return;
    }
    m_pending.push_back(std::move(p));
}

// Walks the path one part at a time. From node B under A, "../C" steps up to A and then down to
// its child C; "/A/C" starts above the roots and picks A by name. An empty path gives `from`
// itself, and a relative one needs `from` to be non-null.
Node* ReferenceResolver::FindNode(Node* from, std::string_view path, const std::vector<Node*>& roots) {
    Node* current = from;
    bool atTop = false;  // above the file's roots: only a root name can follow
    if (!path.empty() && path.front() == '/') {
        atTop = true;
        current = nullptr;
        path.remove_prefix(1);
    }
    while (true) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts are skipped like ".", so "A//C" and "A/C/" both mean "A/C".
        if (part.empty() || part == ".") {
            // stays where it is
        } else if (part == "..") {
            if (atTop) return nullptr;
            // Stepping up from a node without a parent leads above the roots, so one root can
            // reach another with "../Other".
            if (current->Parent()) current = current->Parent();
            else {
                atTop = true;
                current = nullptr;
            }
        } else if (atTop) {
            current = nullptr;
            // The first root of that name wins when several share it.
            for (Node* r : roots)
                if (r && r->Name() == part) {
                    current = r;
                    break;
                }
            if (!current) return nullptr;
            atTop = false;
        } else {
            Node* next = nullptr;
            // Children already marked for destruction are passed over, so a live sibling of the
            // same name is found instead.
            for (auto& c : current->Children())
                if (c->Name() == part && !c->IsDestroyRequested()) {
                    next = c.get();
                    break;
                }
            if (!next) return nullptr;
            current = next;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // A path that ends above the roots, such as "/", names no node.
    return atTop ? nullptr : current;
}

void ReferenceResolver::ResolveAll(ContentReport& report) {
    for (auto& p : m_pending) {
        Object* found = nullptr;
        if (!p.isNull) {
            // The roots are read only now, so those added to the scope after the request count.
            // Without a scope a path starting with "/" finds nothing.
            Node* node = FindNode(p.owner, p.nodePath, p.scope ? p.scope->roots : std::vector<Node*>{});
            if (!node) {
                report.Add(m_file, p.jsonPath, "broken reference \"" + p.nodePath + "\": no such node");
            } else if (!p.component.empty()) {
                for (auto& c : node->Components()) {
                    const Component& component = *c;
                    // Either name of the type will do, but the component must also pass the slot's
                    // own filter.
                    if ((c->TypeName() == p.component || TypeRegistry::NameOf(typeid(component)) == p.component) && p.accepts(c.get())) {
                        found = c.get();
                        break;
                    }
                }
                if (!found)
                    report.Add(m_file, p.jsonPath,
                               "broken reference \"" + p.nodePath + "\": no " + p.component + " there that is a " +
                                   JsonReadArchive::TypeLabel(*p.type));
            } else if (p.accepts(node)) {
                // The node is tried before its components, so a slot that accepts both gets the
                // node.
                found = node;
            } else {
                // Takes the first component that fits; the object form with "component" narrows
                // the choice by type.
                for (auto& c : node->Components())
                    if (p.accepts(c.get())) {
                        found = c.get();
                        break;
                    }
                if (!found)
                    report.Add(m_file, p.jsonPath,
                               "broken reference \"" + p.nodePath + "\": the node has no " + JsonReadArchive::TypeLabel(*p.type));
            }
        }
        // Runs for failed references as well, which leaves null in the slot and not a stale
        // pointer.
        p.slot.assign(p.slot.handle, found);
    }
    m_pending.clear();
}

}  // namespace engine
