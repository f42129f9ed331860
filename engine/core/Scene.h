#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

// The loaded scene: root nodes, the lists of live components the frame loop calls, and the
// queue of objects whose destruction waits for the end of the frame.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an active node under `parent` (null: a root).
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Adopts a node tree built detached (by the content loader); activation follows the parent.
    Node* Adopt(std::unique_ptr<Node> node, Node* parent = nullptr);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return m_roots; }
    Node* FindRoot(std::string_view name) const;

    // First active and enabled component of a type, in hierarchy order.
    template <class T>
    T* FindFirstActive() const {
        for (auto& root : m_roots) {
            if (!root->ActiveInHierarchy()) continue;
            for (T* t : root->GetComponentsInChildren<T>(false))
                if (static_cast<Component*>(t)->IsActiveAndEnabled()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive) const {
        std::vector<T*> out;
        for (auto& root : m_roots)
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // Frame stages, called by the runtime in its documented order.
    void RunFixedUpdate();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    // Destroys every node at once (disabled and destroyed callbacks run).
    void Clear();

    std::size_t LiveComponentCount() const;

    // --- used by Node and Component -------------------------------------------------------
    void RequestDestroy(Object* object);
    void ActivateWalk(Node* node);
    void DeactivateWalk(Node* node);
    void DeliverEnable(Component* c);
    void DeliverDisable(Component* c);
    void DeliverDestroy(Node* node);
    void DeliverDestroy(Component* c);
    std::unique_ptr<Node> DetachRoot(Node* node);
    void AttachRoot(std::unique_ptr<Node> node, int index = -1);
    int RootIndex(const Node* node) const;

private:
    void compactLive();

    std::vector<std::unique_ptr<Node>> m_roots;
    std::vector<Component*> m_live;        // enabled components, in enable order (null = removed)
    std::vector<Component*> m_startQueue;  // enabled components still waiting for Start
    std::vector<std::shared_ptr<LifeCell>> m_destroyQueue;
    std::size_t m_liveHoles = 0;
};

}  // namespace engine
