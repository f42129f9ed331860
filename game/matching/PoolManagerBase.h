#pragma once
#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/content/ContentReport.h"
#include "engine/content/Instantiator.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/Singleton.h"
#include "game/core/StartPreparation.h"
#include "game/matching/Poolable.h"

namespace GameplayLogic::Matching {

// A scene-wide pool of T, itself the singleton M: a stack of ready instances (last returned,
// first given), grown by copying the template whenever it runs dry; nothing is ever destroyed.
template <class M, class T>
class PoolManagerBase : public SDK::Patterns::Singleton<M> {
    static_assert(std::is_base_of_v<Poolable, T>, "a pool hands out poolables");

public:
    // Fired when a stored instance is handed out.
    engine::Event<T*> onGiven;

    void Serialize(engine::Archive& a) override {
        SDK::Patterns::Singleton<M>::Serialize(a);
        a("m_Template", m_Template);
        a("m_TemplatePrefab", m_TemplatePrefab);
        a("m_RawPoolables", m_RawPoolables);
        a("m_ReadyAtStart", m_ReadyAtStart);
    }

    void OnEnable() override {
        resetPool();
        for (const engine::Handle<T>& raw : m_RawPoolables)
            if (raw) raw->onTakenBack.Add(this, &PoolManagerBase::resetPoolable);
        // Before the first level, one instance a frame until m_ReadyAtStart are in store.
        if (m_ReadyAtStart > 0) SDK::StartPreparation::Add(this, [this] { return prepareOne(); });
    }

    void OnDisable() override {
        SDK::StartPreparation::Remove(this);
        SDK::Patterns::Singleton<M>::OnDisable();
        for (const engine::Handle<T>& raw : m_RawPoolables)
            if (raw) raw->onTakenBack.Remove(this, &PoolManagerBase::resetPoolable);
    }

    // An inactive instance under the pool's node: the last one returned, or a new copy.
    virtual T* GetPoolable() {
        while (!m_Poolables.empty()) {
            T* top = m_Poolables.back().Get();
            m_Poolables.pop_back();
            if (!top) continue;
            engine::Node* node = top->GetNode();
            node->SetActive(false);
            node->SetParent(this->GetNode(), true);
            onGiven.Invoke(top);
            return top;
        }
        return createPoolable();
    }

    // True when GetPoolable would hand out a stored instance rather than build a new one.
    bool HasStored() const {
        return std::any_of(m_Poolables.begin(), m_Poolables.end(), [](const engine::Handle<T>& h) { return h.Get() != nullptr; });
    }

    // Instances ready to be handed out, bottom of the stack first.
    std::vector<T*> StoredPoolables() const {
        std::vector<T*> out;
        for (const engine::Handle<T>& h : m_Poolables)
            if (h) out.push_back(h.Get());
        return out;
    }

    void SetTemplate(T* poolTemplate) { m_Template.Reset(poolTemplate); }
    void SetRawPoolables(std::vector<T*> raw) {
        m_RawPoolables.clear();
        for (T* t : raw) m_RawPoolables.emplace_back(t);
    }

protected:
    virtual void resetPool() {
        m_Poolables.clear();
        for (const engine::Handle<T>& raw : m_RawPoolables)
            if (raw) resetPoolable(raw.Get());
    }

    // Takes an instance back under the pool at local zero; the stack holds each instance once.
    virtual void resetPoolable(Poolable* poolable) {
        T* instance = dynamic_cast<T*>(poolable);
        if (!instance) return;
        engine::Node* node = instance->GetNode();
        node->SetParent(this->GetNode(), true);
        node->SetLocalPosition(glm::vec3(0.f));
        bool stored = std::any_of(m_Poolables.begin(), m_Poolables.end(),
                                  [instance](const engine::Handle<T>& h) { return h.Get() == instance; });
        if (!stored) m_Poolables.emplace_back(instance);
    }

    // The template holder: a node of the scene, or a prefab file when that is set.
    engine::Handle<T> m_Template;
    const engine::Prefab* m_TemplatePrefab = nullptr;
    std::vector<engine::Handle<T>> m_RawPoolables;
    std::vector<engine::Handle<T>> m_Poolables;
    // Instances built before the first level is shown (the most a level takes at its load).
    int m_ReadyAtStart = 0;

private:
    bool prepareOne() {
        if (StoredPoolables().size() >= static_cast<std::size_t>(m_ReadyAtStart)) return false;
        T* instance = createPoolable();
        if (!instance) return false;
        // At the bottom of the stack: handed out in the order built, as if built on demand.
        m_Poolables.insert(m_Poolables.begin(), engine::Handle<T>(instance));
        return true;
    }

    T* createPoolable() {
        engine::ContentReport report;
        std::unique_ptr<engine::Node> copy;
        if (m_TemplatePrefab) copy = engine::SceneLoader::Build(*m_TemplatePrefab, report);
        else if (T* poolTemplate = m_Template.Get()) copy = engine::Instantiator::Clone(*poolTemplate->GetNode(), report);
        T* instance = copy ? copy->GetComponent<T>() : nullptr;
        if (!instance) {
            engine::Log::Error("[{0}] The pool has no template to copy!", this->GetNode()->Name());
            return nullptr;
        }
        // Inactive before it joins the scene, so nothing in it wakes until a spawner shows it.
        copy->SetActive(false);
        engine::Node* node = this->GetNode()->GetScene()->Adopt(std::move(copy), this->GetNode());
        node->SetLocalPosition(glm::vec3(0.f));
        instance->onTakenBack.Add(this, &PoolManagerBase::resetPoolable);
        return instance;
    }
};

}  // namespace GameplayLogic::Matching
