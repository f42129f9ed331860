#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Event.h"
#include "game/input/IDraggableReceiver.h"
#include "game/matching/Entity.h"
#include "game/matching/Spot.h"

namespace GameplayLogic::Matching {

// A receiver of draggable entities: its spots, the full event and the placement steps that do not
// depend on the entity type. MatchingReceiver<E, C> adds the typed receiving.
class MatchingReceiverBase : public Entity, public SDK::InputLogic::DragAndInteract::IDraggableReceiver {
public:
    // Raised when a right placement fills the receiver; handlers subscribe, and run before the
    // receiver's own full act.
    engine::Event<> onFull;
    // onFull for callers that see the receiver through an interface (vehicles); the token unsubscribes.
    virtual engine::EventToken AddOnFull(std::function<void()> handler) { return onFull.Add(std::move(handler)); }
    virtual void RemoveOnFull(engine::EventToken token) { onFull.Remove(token); }

    // Every Spot among the children, inactive ones included, in hierarchy order.
    void setRefs() override;
    void Receive(SDK::InputLogic::DragAndInteract::IDraggable* draggable) override = 0;

    // Seconds a wrong entity sits in its spot before it is thrown back.
    virtual float m_TimeToThrowBack() const { return 1.f; }

    const std::vector<engine::Handle<Spot>>& Spots() const { return m_Spots; }
    // The kind this receiver took from its first entity; null while it has none.
    virtual const engine::Asset* KindAsset() const { return nullptr; }

    // Hides every entity placed in a taken spot that is still in play.
    virtual void hideAllTakenSpots();

protected:
    // The first spot in order that is not taken.
    bool tryToGetFreeSpot(Spot*& spot) const;
    // Every spot is taken (so also a receiver without spots).
    bool isAllSpotsTaken() const;
    // Every spot is taken by entities of `kind` only: fullness counts right entities.
    bool isAllSpotsTakenByKind(const engine::Asset* kind) const;

    // A right entity took `currentSpot`: full act when the receiver is full, else the kind's step.
    void checkAndHandleCorrectSpotPlacement(Spot* currentSpot, const engine::Asset* kind);

    virtual void handleCorrectPlacement(Spot* currentSpot) {}
    virtual void handleWrongPlacement(Spot* currentSpot);
    // The wrong-drop sound, whatever the kind does with the wrong entity.
    static void playWrongDrop();
    // The receiver's full act (a box closes, a car drives off).
    virtual void handleFullPlacement() = 0;

    std::vector<engine::Handle<Spot>> m_Spots;
};

}  // namespace GameplayLogic::Matching
