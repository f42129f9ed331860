#pragma once
#include <memory>
#include <string_view>

#include "engine/content/ContentReport.h"

namespace engine {

class Node;
class Scene;

// Deep copies of node subtrees. Components are copied field by field through their Serialize
// visitor; a reference to something inside the copied subtree points into the copy, a reference
// to anything outside stays as it was. setRefs runs on every copy, then the copy is adopted
// (Awake/OnEnable when active). Components whose type is not registered cannot be recreated:
// they are left out with one error line.
class Instantiator {
public:
    // Copy under `parent`; when null, a root of the original's scene (or the current runtime's).
    static Node* Instantiate(const Node* original, Node* parent = nullptr);
    // A new instance of a prefab file under `parent` (or a root of the current runtime's scene).
    static Node* Instantiate(std::string_view prefabPath, Node* parent = nullptr);
    // The copy, detached and not yet awake; setRefs has run.
    static std::unique_ptr<Node> Clone(const Node& original, ContentReport& report);
};

inline Node* Instantiate(const Node* original, Node* parent = nullptr) { return Instantiator::Instantiate(original, parent); }
inline Node* Instantiate(std::string_view prefabPath, Node* parent = nullptr) {
    return Instantiator::Instantiate(prefabPath, parent);
}

}  // namespace engine
