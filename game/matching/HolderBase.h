#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/TypeExtension.h"
#include "game/matching/Entity.h"
#include "game/matching/Poolable.h"

namespace GameplayLogic::Matching {

// A pooled node carrying one ready-made entity of each kind (all inactive); gives one out and
// returns to its pool by itself when that entity is hidden.
template <class T>
class HolderBase : public Poolable {
    static_assert(std::is_base_of_v<Entity, T>, "a holder carries entities");

public:
    // Every T among the descendants, inactive ones included, in hierarchy order.
    void setRefs() override {
        m_Entities.clear();
        if (engine::Node* node = GetNode())
            for (T* entity : node->GetComponentsInChildren<T>(true)) m_Entities.emplace_back(entity);
    }

    // The first carried entity that is a NeededType (a class or an interface) with this id.
    template <class NeededType>
    bool TryToGetEntity(NeededType*& entity, int id) {
        for (const engine::Handle<T>& candidate : m_Entities) {
            T* element = candidate.Get();
            if (!element) continue;
            auto* needed = dynamic_cast<NeededType*>(element);
            if (!needed || element->Id() != id) continue;
            entity = needed;
            m_CurrentEntity.Reset(element);
            element->onHidden.Add(this, &HolderBase::onHide);
            // It may have been left under a spot of another receiver.
            element->GetNode()->SetParent(GetNode(), true);
            return true;
        }
        engine::Log::Error("Entity of type {0} wasn't found!", SDK::Extensions::TypeExtension::QualifiedName<NeededType>());
        entity = nullptr;
        return false;
    }

    T* CurrentEntity() const { return m_CurrentEntity.Get(); }
    const std::vector<engine::Handle<T>>& Entities() const { return m_Entities; }

    // A holder deactivated from outside with an entity given out forgets it and stays out of the pool.
    void OnDisable() override {
        if (T* current = m_CurrentEntity.Get()) current->onHidden.Remove(this, &HolderBase::onHide);
        m_CurrentEntity.Reset();
    }

protected:
    void onHide() {
        if (T* current = m_CurrentEntity.Get()) current->onHidden.Remove(this, &HolderBase::onHide);
        m_CurrentEntity.Reset();
        if (engine::Node* node = GetNode(); node && node->ActiveSelf()) node->SetActive(false);
        takeBack();
    }

    std::vector<engine::Handle<T>> m_Entities;
    engine::Handle<T> m_CurrentEntity;
};

}  // namespace GameplayLogic::Matching
