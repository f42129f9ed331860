/*
 * Keeps a tree of nodes in which each parent owns its children and components, and derives world
 * poses from local ones. Local position, rotation and scale are the stored truth; the world matrix
 * is a cache that setters mark dirty down the subtree and LocalToWorld rebuilds on demand. Changes
 * of activation are passed to the scene, which walks the affected subtree, so a tree without a
 * scene only records its flags.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"

namespace engine {

Node::Node(std::string name) : m_name(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so that component destructors still see their node.
    m_children.clear();
    m_components.clear();
}

void Node::SetLayer(int layer) {
    // Layers are kept in 0 to 31; the epoch moves so that caches notice the change.
    m_layer = std::clamp(layer, 0, 31);
    ++s_changeEpoch;
}

// --- activation ---------------------------------------------------------------------------

bool Node::parentActive() const {
    if (m_parent) return m_parent->m_activeInHierarchy;
    return m_scene != nullptr;  // a scene root is live; a detached tree is not
}

// Records the node's own flag first, then starts a walk only if the effective state changes. Under
// an inactive parent, switching on just stores the flag.
void Node::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    if (!m_scene) return;
    if (active) {
        if (parentActive()) m_scene->ActivateWalk(this);
    } else if (m_activeInHierarchy) {
        m_scene->DeactivateWalk(this);
    }
}

// --- hierarchy ----------------------------------------------------------------------------

int Node::SiblingIndex() const {
    if (m_parent) {
        for (std::size_t i = 0; i < m_parent->m_children.size(); ++i)
            if (m_parent->m_children[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    return m_scene ? m_scene->RootIndex(this) : 0;
}

// The index is the position after the node has been taken out: moving A to 1 in [A, B, C] leaves
// [B, C] and then gives [B, A, C]. Scene roots are not reordered here.
void Node::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& list = m_parent->m_children;
    int from = SiblingIndex();
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()) - 1);
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child) {
            // Ownership is moved out before the erase, which would otherwise destroy the child.
            auto owned = std::move(*it);
            m_children.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
    // The world pose must be read while the old parent is still linked, since it is computed
    // through the parent chain.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    bool wasActive = m_activeInHierarchy;

    std::unique_ptr<Node> self;
    if (m_parent) self = m_parent->detachChild(this);
    else if (m_scene) self = m_scene->DetachRoot(this);
    if (!self) return;  // a detached root cannot be re-parented through itself

    Scene* scene = parent ? parent->m_scene : m_scene;
    m_parent = parent;
    if (parent) parent->m_children.push_back(std::move(self));
    else if (scene) scene->AttachRoot(std::move(self));
    // The whole subtree takes the new scene before any activation walk starts below.
    if (scene != m_scene) setScene(scene);

    if (worldPositionStays) {
        glm::mat4 parentInv = parent ? parent->WorldToLocal() : glm::mat4(1.f);
        m_localPosition = glm::vec3(parentInv * glm::vec4(worldPos, 1.f));
        glm::quat parentRot = parent ? parent->Rotation() : glm::quat(1, 0, 0, 0);
        m_localRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
        glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.f);
        // The floor avoids dividing by a zero parent scale, and the tiny offset makes the sign of
        // zero positive. A world scale of 2 under a parent scale of -4 gives 2 / 4 * -1 = -0.5.
        m_localScale = worldScale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps + glm::vec3(1e-12f));
    }
    markTransformDirty();

    // Activation is compared last, so callbacks run with the new parent and transform in place.
    if (!m_scene) return;
    bool nowActive = m_activeSelf && parentActive();
    if (wasActive && !nowActive) {
        // The walk expects the node to be active; it was, under its old parent.
        m_scene->DeactivateWalk(this);
    } else if (!wasActive && nowActive) {
        m_scene->ActivateWalk(this);
    }
}

Node* Node::CreateChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node* raw = child.get();
    raw->m_parent = this;
    m_children.push_back(std::move(child));
    raw->setScene(m_scene);
    if (m_scene && m_activeInHierarchy) m_scene->ActivateWalk(raw);
    return raw;
}

// Resolves one name per pass, skipping children that are due to be destroyed. The first match at
// each level is final: if the first "Body" has no "Head", a later sibling also called "Body" is
// not tried. An empty path gives null.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : current->m_children)
            if (c->m_name == part && !c->IsDestroyRequested()) {
                next = c.get();
                break;
            }
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(current == this ? nullptr : current);
}

// A node counts as a child of itself here, and a null ancestor gives false.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n == ancestor) return true;
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return n;
}

// Collects names upwards, then joins them in reverse. If the ancestor is null or not above this
// node, the path starts at the topmost node.
std::string Node::PathFrom(const Node* ancestor) const {
    std::vector<const std::string*> names;
    for (const Node* n = this; n && n != ancestor; n = n->m_parent) names.push_back(&n->m_name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
    }
    return out;
}

void Node::setScene(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children) c->setScene(scene);
}

void Node::VisitDepthFirst(bool includeInactive, const std::function<bool(Node&)>& visitor) {
    visitDepthFirst(includeInactive, [&](const Node& n) { return visitor(const_cast<Node&>(n)); });
}

// Returning false stops the entire traversal, while true goes on with the next sibling. An
// inactive or destroy-requested node therefore returns true: its subtree is skipped but the search
// continues.
bool Node::visitDepthFirst(bool includeInactive, const std::function<bool(const Node&)>& visitor) const {
    if (!includeInactive && !m_activeInHierarchy) return true;
    if (IsDestroyRequested()) return true;
    if (!visitor(*this)) return false;
    // The index loop rereads the size, so a visitor that appends children does not invalidate it.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->visitDepthFirst(includeInactive, visitor)) return false;
    return true;
}

// --- transform ----------------------------------------------------------------------------

void Node::markTransformDirty() {
    // Both counters move even when the node is already dirty, ahead of the early return.
    ++m_transformVersion;
    ++s_changeEpoch;
    // A clean node always has clean ancestors, so a dirty node's subtree is dirty already.
    if (m_worldDirty) return;
    m_worldDirty = true;
    for (auto& c : m_children) c->markTransformDirty();
}

std::uint32_t Node::TransformVersion() const { return m_transformVersion; }

void Node::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    markTransformDirty();
}
void Node::SetLocalRotation(const glm::quat& q) {
    m_localRotation = glm::normalize(q);
    markTransformDirty();
}
void Node::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    markTransformDirty();
}
void Node::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    m_localPosition = p;
    m_localRotation = glm::normalize(q);
    markTransformDirty();
}

glm::vec3 Node::LocalEulerAngles() const { return math::QuatToEuler(m_localRotation); }
void Node::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(math::EulerToQuat(d)); }

// Rebuilds the cached matrix if dirty, applying scale, then rotation, then translation. The
// parent's matrix is brought up to date first, which keeps every ancestor of a clean node clean.
// The returned reference points at the cache, so its contents change on a later rebuild.
const glm::mat4& Node::LocalToWorld() const {
    if (m_worldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                          glm::scale(glm::mat4(1.f), m_localScale);
        m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
        m_worldDirty = false;
    }
    return m_localToWorld;
}

glm::mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

// Multiplies the local rotations up to the root instead of reading the matrix, where scale is
// mixed in.
glm::quat Node::Rotation() const {
    glm::quat q = m_localRotation;
    for (const Node* p = m_parent; p; p = p->m_parent) q = p->m_localRotation * q;
    return glm::normalize(q);
}

// A per-axis product of the local scales; it cannot express the shear that rotated children get
// under uneven parent scale.
glm::vec3 Node::LossyScale() const {
    glm::vec3 s = m_localScale;
    for (const Node* p = m_parent; p; p = p->m_parent) s *= p->m_localScale;
    return s;
}

void Node::SetPosition(const glm::vec3& p) {
    if (m_parent) SetLocalPosition(glm::vec3(m_parent->WorldToLocal() * glm::vec4(p, 1.f)));
    else SetLocalPosition(p);
}

void Node::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    if (m_parent) SetLocalRotation(glm::inverse(m_parent->Rotation()) * q);
    else SetLocalRotation(q);
}

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Node::EulerAngles() const { return math::QuatToEuler(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& d) { SetRotation(math::EulerToQuat(d)); }

glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Node::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - Position();
    // A target at the node's own position gives no direction to normalize, so the rotation is
    // kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Node::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the node's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(m_localRotation * math::EulerToQuat(eulerDegrees));
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.f)); }
glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.f));
}
// Uses rotation only, so position and scale have no effect and the length is kept.
glm::vec3 Node::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

// --- components ---------------------------------------------------------------------------

Component* Node::AddComponentOwned(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    attach(std::move(component));
    return raw;
}

// Links the component to the node and stores it before any callback, so Awake can already reach
// its node and siblings. On an inactive node no callback runs here.
void Node::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_node = this;
    m_components.push_back(std::move(component));
    if (m_scene && m_activeInHierarchy) {
        if (!raw->m_awakeCalled) {
            // Set before the call, so that activation triggered from inside Awake does not run it
            // again.
            raw->m_awakeCalled = true;
            raw->Awake();
        }
        // Awake may have disabled the component, deactivated the node or requested destruction, so
        // all three are checked afterwards.
        if (raw->m_enabled && m_activeInHierarchy && !raw->IsDestroyRequested()) m_scene->DeliverEnable(raw);
    }
}

}  // namespace engine
