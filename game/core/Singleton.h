#pragma once
#include <string>

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/ISingelton.h"
#include "game/core/SingletonBase.h"
#include "game/core/TypeExtension.h"

namespace SDK::Patterns {

// One live instance per class T, found in the scene or created on demand through Instance().
// Subclasses put their creation-time set-up into OnAwakeEvent and leave Awake alone.
template <class T>
class Singleton : public SingletonBase<Singleton<T>>, public ISingelton {
public:
    // When true the node is moved to the scene root so that it outlives its authored parent.
    bool DontDestroyLoad = false;

    static T* Instance() {
        if (T* live = liveInstance()) return live;
        T* found = search();
        _instance.Reset(found);
        const std::string typeName = Extensions::TypeExtension::QualifiedName<T>();
        if (found) {
            if (found->IsSingletonLogsEnabled())
                engine::Log::Info("[Singleton] Found instance of '{0}': {1}", typeName, found->GetNode()->Name());
            return found;
        }
        engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
        if (!runtime) return nullptr;  // no scene to create it in
        if (isQuitting()) {
            engine::Log::Warning("[Singleton] IsQuitting Instance '{0}' is null, returning.", typeName);
            return nullptr;
        }
        engine::Node* node = runtime->GetScene().CreateNode("[Singleton] " + typeName);
        T* created = node->AddComponent<T>();
        _instance.Reset(created);
        engine::Log::Info("[Singleton] An instance of '{0}' was created: {1}", typeName, node->Name());
        return created;
    }

    // True when no live instance is recorded; never searches and never creates.
    static bool IsInstanceNull() { return liveInstance() == nullptr; }

    bool IsSingletonLogsEnabled() const override { return _isSingletonLogsEnabled; }
    void SetIsSingletonLogsEnabled(bool enabled) override { _isSingletonLogsEnabled = enabled; }

    void Serialize(engine::Archive& a) override {
        a("DontDestroyLoad", DontDestroyLoad);
        a("_isSingletonLogsEnabled", _isSingletonLogsEnabled);
    }

protected:
    void Awake() override {
        T* self = dynamic_cast<T*>(this);
        T* recorded = liveInstance();
        if (!recorded) {
            _instance.Reset(self);
        } else if (recorded != self) {
            // A second copy of a service: it leaves quietly, and its enabled callback never runs.
            _isDestroyed = true;
            this->SetEnabled(false);
            engine::Object::Destroy(this->GetNode());
            return;
        }
        if (DontDestroyLoad) {
            DontDestroyLoad = true;
            if (this->GetNode()->Parent()) this->GetNode()->SetParent(nullptr, true);
        }
        OnAwakeEvent();
    }

    virtual void OnAwakeEvent() {}
    void Start() override {}
    void OnDisable() override {}
    void OnDestroy() override {}
    // Once the app quits, a missing service is not created again while the scene is torn down.
    void OnApplicationQuit() override {
        applicationIsQuittingFlag = true;
        engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
        s_quittingRuntime = runtime ? runtime->Generation() : 0;
    }
    // Quitting belongs to the runtime that quit; a later runtime in the same process starts fresh.
    static bool isQuitting() {
        engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
        return applicationIsQuittingFlag && runtime && runtime->Generation() == s_quittingRuntime;
    }

    bool _isSingletonLogsEnabled = false;
    bool _isDestroyed = false;
    static inline bool applicationIsQuittingFlag = false;
    static inline std::uint64_t s_quittingRuntime = 0;

private:
    static T* liveInstance() {
        T* t = _instance.Get();
        if (!t || static_cast<engine::Object*>(t)->IsDestroyRequested()) return nullptr;
        return t;
    }

    // First enabled T on a node that is active as authored; the activation walk may not have
    // reached it yet, which is how a service is found before its own creation callback ran.
    static T* search() {
        engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
        if (!runtime) return nullptr;
        for (auto& root : runtime->GetScene().Roots())
            if (T* t = searchNode(*root)) return t;
        return nullptr;
    }
    static T* searchNode(const engine::Node& node) {
        if (!node.ActiveSelf() || node.IsDestroyRequested()) return nullptr;
        for (auto& c : node.Components()) {
            if (c->IsDestroyRequested() || !c->Enabled()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        for (auto& child : node.Children())
            if (T* t = searchNode(*child)) return t;
        return nullptr;
    }

    static inline engine::Handle<T> _instance;
};

}  // namespace SDK::Patterns
