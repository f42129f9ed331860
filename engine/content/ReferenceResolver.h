#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"

namespace engine {

class Node;

// Node and component references read from one scene or prefab file. They are written as paths
// relative to the node holding the field and can only be looked up once the whole tree exists:
//   "Lid"                                    the child named Lid
//   "../Box/Lid"                             up to the parent, then down
//   "." or ""                                the node itself
//   "/Root/Child"                            from the top of the file (its root, or a scene's roots)
//   {"node": "Lid", "component": "MeshRenderer"}   a component of that registered type on the node
//   null                                     no reference
// A plain path given to a component field picks the node's first component of the field's type.
class ReferenceResolver {
public:
    // The nodes at the top of a file, where "/" paths start.
    struct Scope {
        std::vector<Node*> roots;
    };

    explicit ReferenceResolver(std::string file) : m_file(std::move(file)) {}

    // Records a reference to resolve; a value of the wrong form is reported at once.
    void Request(const nlohmann::json& value, Archive::ReferenceSlot slot, const std::type_info& type,
                 Archive::ObjectFilter accepts, Node* owner, std::shared_ptr<Scope> scope, std::string jsonPath,
                 ContentReport& report);
    // Assigns every recorded reference; broken ones are reported and set to null.
    void ResolveAll(ContentReport& report);
    std::size_t PendingCount() const { return m_pending.size(); }

    // Follows a relative path from `from`; "/" paths start at `roots`. Null when nothing is there.
    static Node* FindNode(Node* from, std::string_view path, const std::vector<Node*>& roots);

private:
    struct Pending {
        Archive::ReferenceSlot slot;
        const std::type_info* type;
        Archive::ObjectFilter accepts;
        Node* owner;
        std::shared_ptr<Scope> scope;
        std::string jsonPath;
        bool isNull = false;
        std::string nodePath;
        std::string component;
    };
    std::string m_file;
    std::vector<Pending> m_pending;
};

}  // namespace engine
