#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;

// A scene node: name, active flag, layer, parent, ordered children, transform and components.
// Y is up, forward is local +Z, Euler angles are degrees applied Z, then X, then Y.
class Node final : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // --- identity -------------------------------------------------------------------------
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);
    Scene* GetScene() const { return m_scene; }

    // --- activation -----------------------------------------------------------------------
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Runs created/enabled/disabled callbacks synchronously, parent first.
    void SetActive(bool active);

    // --- hierarchy ------------------------------------------------------------------------
    Node* Parent() const { return m_parent; }
    std::size_t ChildCount() const { return m_children.size(); }
    Node* Child(std::size_t index) const { return m_children[index].get(); }
    const std::vector<std::unique_ptr<Node>>& Children() const { return m_children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Moves this node under a new parent (null: a scene root). Keeps the world pose when asked.
    void SetParent(Node* parent, bool worldPositionStays = true);
    // Creates a child node; it starts active and takes the parent's activation.
    Node* CreateChild(std::string name);
    // Direct child by name, or a slash-separated path of names ("Body/Head").
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node* ancestor) const;
    Node* Root();
    // Path of names from `ancestor` (exclusive) down to this node; empty if this is `ancestor`.
    std::string PathFrom(const Node* ancestor) const;

    // --- transform ------------------------------------------------------------------------
    const glm::vec3& LocalPosition() const { return m_localPosition; }
    const glm::quat& LocalRotation() const { return m_localRotation; }
    const glm::vec3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& delta) { SetLocalPosition(m_localPosition + delta); }
    void Rotate(const glm::vec3& eulerDegrees);  // in local space

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    // Bumped whenever this node's world transform may have changed (used by caches).
    std::uint32_t TransformVersion() const;
    // Bumped by every transform or layer change of any node, so caches can skip a full scan.
    static std::uint64_t ChangeEpoch() { return s_changeEpoch; }

    // --- components -----------------------------------------------------------------------
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* AddComponentOwned(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = castLive<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = castLive<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first in hierarchy order, this node included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitDepthFirst(includeInactive, [&](const Node& n) {
            found = n.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visitDepthFirst(includeInactive, [&](const Node& n) {
            for (auto& c : n.m_components)
                if (auto* t = castLive<T>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // This node, then its parents upwards.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->m_parent)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

    // Visits this node and descendants parent-first; the visitor returns false to stop.
    void VisitDepthFirst(bool includeInactive, const std::function<bool(Node&)>& visitor);

private:
    friend class Scene;
    friend class Component;

    // Defined in Component.h, where both classes are complete.
    template <class T>
    static T* castLive(Component* c);
    bool visitDepthFirst(bool includeInactive, const std::function<bool(const Node&)>& visitor) const;
    void attach(std::unique_ptr<Component> component);
    void setScene(Scene* scene);
    void markTransformDirty();
    void updateActiveInHierarchy();
    bool parentActive() const;
    std::unique_ptr<Node> detachChild(Node* child);

    std::string m_name;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    Scene* m_scene = nullptr;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;

    glm::vec3 m_localPosition{0.f};
    glm::quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_localScale{1.f};
    mutable glm::mat4 m_localToWorld{1.f};
    mutable bool m_worldDirty = true;
    mutable std::uint32_t m_transformVersion = 1;
    static inline std::uint64_t s_changeEpoch = 0;
};

}  // namespace engine
