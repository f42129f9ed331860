/*
 * Owns the root nodes and delivers the lifecycle callbacks of the components beneath them.
 * Activation walks call Awake and OnEnable and enter components in a live list and a start queue;
 * RunStart empties the queue, and the update stages iterate the live list. Disabling leaves a null
 * hole in that list, closed after LateUpdate, so indices hold while a stage runs. Destruction is
 * queued and carried out by FlushDestroyed, which delivers the final callbacks before it frees
 * anything.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Routine.h"

namespace engine {

Scene::Scene() = default;

// Clears while the members are still alive, because the destroy callbacks use the queues and
// lists.
Scene::~Scene() { Clear(); }

Node* Scene::CreateNode(std::string name, Node* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    return Adopt(std::make_unique<Node>(std::move(name)), nullptr);
}

Node* Scene::Adopt(std::unique_ptr<Node> node, Node* parent) {
    Node* raw = node.get();
    if (parent) {
        raw->m_parent = parent;
        parent->m_children.push_back(std::move(node));
        raw->setScene(parent->m_scene);
        raw->markTransformDirty();
        // Activation comes last: Awake and OnEnable may already look at the parent and the scene,
        // so the links must be in place.
        if (parent->m_activeInHierarchy && raw->m_activeSelf) ActivateWalk(raw);
    } else {
        raw->m_parent = nullptr;
        m_roots.push_back(std::move(node));
        raw->setScene(this);
        raw->markTransformDirty();
        if (raw->m_activeSelf) ActivateWalk(raw);
    }
    return raw;
}

// Searches the roots only, not their children; among equal names the first in root order wins.
Node* Scene::FindRoot(std::string_view name) const {
    for (auto& r : m_roots)
        if (r->Name() == name && !r->IsDestroyRequested()) return r.get();
    return nullptr;
}

// Passes ownership to the caller, so dropping the result destroys the subtree. A node that is not
// a root gives null.
std::unique_ptr<Node> Scene::DetachRoot(Node* node) {
    for (auto it = m_roots.begin(); it != m_roots.end(); ++it) {
        if (it->get() == node) {
            auto owned = std::move(*it);
            m_roots.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::AttachRoot(std::unique_ptr<Node> node, int index) {
    // With three roots, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || index >= static_cast<int>(m_roots.size())) m_roots.push_back(std::move(node));
    else m_roots.insert(m_roots.begin() + index, std::move(node));
}

int Scene::RootIndex(const Node* node) const {
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        if (m_roots[i].get() == node) return static_cast<int>(i);
    return -1;
}

// --- activation walks ---------------------------------------------------------------------
// Every callback may change activation anywhere, so each step re-checks the node's state.

void Scene::ActivateWalk(Node* node) {
    // A node turns on only if its own flag and its parent chain allow it; one that is already
    // active is left alone, which also ends re-entrant calls.
    if (node->m_activeInHierarchy || !node->m_activeSelf || !node->parentActive()) return;
    if (node->IsDestroyRequested()) return;
    node->m_activeInHierarchy = true;
    // Indexed, with the size read anew each time, because Awake or OnEnable may add components and
    // move the vector's storage.
    for (std::size_t i = 0; i < node->m_components.size(); ++i) {
        if (!node->m_activeInHierarchy) return;
        Component* c = node->m_components[i].get();
        if (c->IsDestroyRequested()) continue;
        if (!c->m_awakeCalled) {
            // Set before the call, so that re-entry cannot run Awake twice. Awake also runs for
            // disabled components; only OnEnable depends on the enabled flag.
            c->m_awakeCalled = true;
            c->Awake();
            if (!node->m_activeInHierarchy) return;
        }
        if (c->m_enabled && !c->m_enableDelivered) DeliverEnable(c);
    }
    for (std::size_t i = 0; i < node->m_children.size(); ++i) {
        if (!node->m_activeInHierarchy) return;
        ActivateWalk(node->m_children[i].get());
    }
}

void Scene::DeactivateWalk(Node* node) {
    if (!node->m_activeInHierarchy) return;
    // Cleared before the callbacks, so they see the node as inactive and a nested walk over it
    // returns at once.
    node->m_activeInHierarchy = false;
    for (std::size_t i = 0; i < node->m_components.size(); ++i) {
        if (node->m_activeInHierarchy) return;  // a callback turned it back on
        Component* c = node->m_components[i].get();
        if (c->m_enableDelivered) DeliverDisable(c);
    }
    for (std::size_t i = 0; i < node->m_children.size(); ++i) {
        if (node->m_activeInHierarchy) return;
        DeactivateWalk(node->m_children[i].get());
    }
}

void Scene::DeliverEnable(Component* c) {
    c->m_enableDelivered = true;
    // Remembers the slot so that disabling needs no search. The slot lies past the count a running
    // stage took, so that stage does not visit it.
    c->m_liveIndex = m_live.size();
    m_live.push_back(c);
    // A component switched off and on again before its first frame is still pending and must not
    // be queued twice.
    if (!c->m_startCalled && !c->m_startPending) {
        c->m_startPending = true;
        m_startQueue.push_back(c);
    }
    // Called after the bookkeeping, because OnEnable may disable the component again and
    // DeliverDisable needs its slot.
    c->OnEnable();
}

void Scene::DeliverDisable(Component* c) {
    c->m_enableDelivered = false;
    if (c->m_liveIndex < m_live.size() && m_live[c->m_liveIndex] == c) {
        // Leaves a hole instead of erasing, since a stage may be iterating: [A, B, C] becomes [A,
        // null, C] when B is disabled.
        m_live[c->m_liveIndex] = nullptr;
        ++m_liveHoles;
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->StopAllRoutines();
    c->OnDisable();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // On an inactive node only the flag changes; ActivateWalk delivers OnEnable once the node
    // turns on.
    if (!m_node || !m_node->m_scene || !m_node->m_activeInHierarchy) return;
    if (enabled && !m_enableDelivered) {
        // Awake can still be due on an active node when an earlier component enables this one
        // before the walk reaches it.
        if (!m_awakeCalled) {
            m_awakeCalled = true;
            Awake();
        }
        // Checked again because Awake may have disabled the component or already brought about its
        // OnEnable.
        if (m_enabled && !m_enableDelivered) m_node->m_scene->DeliverEnable(this);
    } else if (!enabled && m_enableDelivered) {
        m_node->m_scene->DeliverDisable(this);
    }
}

Component::~Component() = default;

// --- frame stages -------------------------------------------------------------------------

void Scene::RunStart() {
    // Components enabled by a Start call join this same pass.
    for (std::size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* c = m_startQueue[i];
        if (!c) continue;
        if (!c->m_enableDelivered) continue;  // stays pending until enabled again
        // Slot and flags are settled before the call, so a Start that disables and re-enables its
        // component does not queue it again.
        m_startQueue[i] = nullptr;
        c->m_startPending = false;
        c->m_startCalled = true;
        c->Start();
    }
    // Keep only the ones still waiting (disabled before their first frame).
    std::erase_if(m_startQueue, [](Component* c) { return c == nullptr || !c->m_startPending; });
}

void Scene::RunUpdate() {
    // Fixes the count so that components enabled by an Update are left for a later pass.
    std::size_t n = m_live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_live[i];
        if (c && c->m_startCalled && c->m_enableDelivered) c->Update();
    }
}

void Scene::RunFixedUpdate() {
    std::size_t n = m_live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_live[i];
        if (c && c->m_startCalled && c->m_enableDelivered) c->FixedUpdate();
    }
}

void Scene::RunLateUpdate() {
    std::size_t n = m_live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_live[i];
        // A component first enabled during this frame's Update has had no Start yet, so it is
        // passed over here too.
        if (c && c->m_startCalled && c->m_enableDelivered) c->LateUpdate();
    }
    // Runs after the loop, because closing holes shifts the indices it relies on.
    compactLive();
}

void Scene::compactLive() {
    if (m_liveHoles == 0) return;
    std::erase(m_live, nullptr);
    // Slots have moved: with [A, null, C], C goes from 2 to 1, and DeliverDisable must find it
    // there.
    for (std::size_t i = 0; i < m_live.size(); ++i) m_live[i]->m_liveIndex = i;
    m_liveHoles = 0;
}

std::size_t Scene::LiveComponentCount() const { return m_live.size() - m_liveHoles; }

void Scene::BroadcastPause(bool paused) {
    // Iterates a copy because callbacks may enable components and grow m_live; the flag check
    // below skips those disabled along the way.
    std::vector<Component*> snapshot = m_live;
    for (Component* c : snapshot)
        if (c && c->m_enableDelivered) c->OnApplicationPause(paused);
}

void Scene::BroadcastQuit() {
    std::vector<Component*> snapshot = m_live;
    for (Component* c : snapshot)
        if (c && c->m_enableDelivered) c->OnApplicationQuit();
}

// --- destruction --------------------------------------------------------------------------

void Scene::RequestDestroy(Object* object) { m_destroyQueue.push_back(object->Life()); }

void Scene::DeliverDestroy(Component* c) {
    // OnDisable precedes OnDestroy, and a component that never woke gets neither.
    if (c->m_enableDelivered) DeliverDisable(c);
    // Forget a pending first frame so the queue never points at a dead component.
    if (c->m_startPending) {
        std::replace(m_startQueue.begin(), m_startQueue.end(), c, static_cast<Component*>(nullptr));
        c->m_startPending = false;
    }
    if (c->m_awakeCalled) c->OnDestroy();
}

void Scene::DeliverDestroy(Node* node) {
    // Calls the callbacks for the whole subtree before any of it is freed, parents ahead of
    // children.
    for (auto& c : node->m_components) DeliverDestroy(c.get());
    for (auto& child : node->m_children) DeliverDestroy(child.get());
}

void Scene::FlushDestroyed() {
    // Destroy callbacks may request more destruction; keep going until the queue is empty.
    while (!m_destroyQueue.empty()) {
        std::vector<std::shared_ptr<LifeCell>> queue;
        // Swapping gives new requests a fresh vector, so this batch can be iterated while
        // callbacks add to the queue.
        queue.swap(m_destroyQueue);
        for (auto& cell : queue) {
            Object* object = cell->object;  // null when it went with an ancestor already
            if (!object) continue;
            if (auto* node = dynamic_cast<Node*>(object)) {
                // Switches the subtree off first, so its OnDisable calls come before the first
                // OnDestroy.
                if (node->m_activeInHierarchy) DeactivateWalk(node);
                DeliverDestroy(node);
                if (node->m_parent) node->m_parent->detachChild(node);  // the subtree dies here
                else DetachRoot(node);
            } else if (auto* c = dynamic_cast<Component*>(object)) {
                DeliverDestroy(c);
                auto& list = c->m_node->m_components;
                for (auto it = list.begin(); it != list.end(); ++it)
                    if (it->get() == c) {
                        // The list owns the component, so erasing the entry deletes it.
                        list.erase(it);
                        break;
                    }
            }
        }
    }
}

void Scene::Clear() {
    // Destroy only marks and queues, so m_roots does not change during this loop; roots already
    // marked are not queued again.
    for (auto& root : m_roots) Object::Destroy(root.get());
    FlushDestroyed();
    // Drops roots that callbacks created during the flush; the lists below hold plain pointers and
    // must not outlive them.
    m_roots.clear();
    m_live.clear();
    m_startQueue.clear();
    m_liveHoles = 0;
}

}  // namespace engine
