#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace engine {

class Archive;
class Routine;
class ContentReport;

// A component on a node. Every component receives the lifecycle callbacks; behaviours are the
// components the game writes. Callbacks are virtual and empty by default.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node* GetNode() const { return m_node; }
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return m_enabled; }
    // Runs created/enabled/disabled synchronously when the node is active in the hierarchy.
    void SetEnabled(bool enabled);
    // Enabled and on a node active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_enableDelivered; }

    // Serializable fields: one visitor used to load, to copy and to save.
    virtual void Serialize(Archive& archive) {}
    // Gathers references an author would not type by hand (children by name or type).
    virtual void setRefs() {}
    // Authoring check run by --check-content, never during play: add what is wrong to the report.
    virtual void CheckContent(ContentReport& report) const {}
    // Registered class name (set by the type registry when created from content).
    virtual const char* TypeName() const { return "Component"; }

    // --- lifecycle callbacks --------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    bool AwakeCalled() const { return m_awakeCalled; }

private:
    friend class Node;
    friend class Scene;
    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_awakeCalled = false;
    bool m_enableDelivered = false;
    bool m_startPending = false;
    bool m_startCalled = false;
    std::size_t m_liveIndex = 0;  // slot in the scene's live list while enabled
};

// The game's behaviours derive from this; routines and delayed work hang off a behaviour.
class Behaviour : public Component {
public:
    const char* TypeName() const override { return "Behaviour"; }
    // Starts a coroutine owned by this behaviour; it stops when the behaviour is disabled.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
};

}  // namespace engine

// The template bodies that need both classes complete live here, after both: Node.h only
// forward-declares Component, so the two headers never include each other.
template <class T>
T* engine::Node::castLive(Component* c) {
    if (!c || c->IsDestroyRequested()) return nullptr;
    if constexpr (std::is_same_v<T, Component>) return c;
    else return dynamic_cast<T*>(c);
}

template <class T>
T* engine::Component::GetComponent() const {
    return m_node ? m_node->GetComponent<T>() : nullptr;
}
