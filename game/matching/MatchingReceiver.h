#pragma once
#include <type_traits>

#include "engine/content/Asset.h"
#include "game/matching/MatchingEntity.h"
#include "game/matching/MatchingReceiverBase.h"

namespace GameplayLogic::Matching {

// A receiver that learns its kind from the first entity dropped on it, seats every entity in its
// first free spot, keeps the right ones and throws the wrong ones back after m_TimeToThrowBack.
template <class MatchingEntityType, class MatchingConfigType>
class MatchingReceiver : public MatchingReceiverBase {
    static_assert(std::is_base_of_v<MatchingEntity<MatchingConfigType>, MatchingEntityType>,
                  "the entity type is a MatchingEntity of the configuration type");

public:
    // The kind this receiver takes; none until the first entity arrives.
    const MatchingConfigType* MatchingConfig() const { return m_MatchingConfig; }
    const engine::Asset* KindAsset() const override { return m_MatchingConfig; }

    // Hiding a receiver hides every entity placed in it first.
    void disableAndIvokeOnHidden() override {
        hideAllTakenSpots();
        Entity::disableAndIvokeOnHidden();
    }

    void Receive(SDK::InputLogic::DragAndInteract::IDraggable* draggable) override {
        auto* entity = dynamic_cast<MatchingEntityType*>(draggable);
        if (!entity || entity->IsDestroyRequested()) return;
        tryToProcessFirstEntry(entity);
        tryToPlace(entity);
    }

protected:
    // Called once, when the receiver learns its kind.
    virtual void onFirstEntry() {}

    virtual void place(MatchingEntityType* entity, Spot* spot) {
        spot->Place(entity);
        if (entity->Config() == m_MatchingConfig) checkAndHandleCorrectSpotPlacement(spot, m_MatchingConfig);
        else {
            playWrongDrop();
            handleWrongPlacement(spot);
        }
    }

    // Kinds clear it when they reset the receiver.
    const MatchingConfigType* m_MatchingConfig = nullptr;

private:
    void tryToProcessFirstEntry(MatchingEntityType* entity) {
        if (m_MatchingConfig) return;
        m_MatchingConfig = entity->Config();
        onFirstEntry();
    }

    void tryToPlace(MatchingEntityType* entity) {
        Spot* spot = nullptr;
        if (tryToGetFreeSpot(spot)) place(entity, spot);
        else entity->Release(false);
    }
};

}  // namespace GameplayLogic::Matching
