#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace GameplayLogic::Matching {

class MatchingEntityBase;

// One place in a receiver, on a child node of it: holds the entity dropped there, right or wrong,
// and sends a wrong one home after a wait.
class Spot : public engine::Behaviour {
    TT_TYPE(Spot)
public:
    // An entity is placed and still exists.
    virtual bool IsTaken() const;
    // Taken by entities of `kind` only, as many as make the spot full: a wrong entity waiting to be
    // thrown back never counts, so a receiver cannot become full while holding one.
    virtual bool IsTakenByKind(const engine::Asset* kind) const;

    void OnEnable() override;
    void OnDisable() override;

    // Records the entity, releases it as placed, and seats it at the spot's origin.
    virtual void Place(MatchingEntityBase* entity);

    // Throws the placed entity back after `waitingTime` seconds of unscaled time (at once if 0).
    void WaitAndThrowBack(float waitingTime);
    // A wrong entity still waiting to be thrown back goes at once (nothing happens otherwise).
    void ThrowBackNow();
    bool TryToGetEntity(MatchingEntityBase*& entity) const;
    // How many entities the spot seats, and every entity placed there now, right or wrong.
    virtual int Capacity() const { return 1; }
    virtual std::vector<MatchingEntityBase*> PlacedNow() const;

protected:
    virtual void updateEntityTransform();
    virtual void throwBack();

    engine::Handle<MatchingEntityBase> m_PlacedEntity;
    engine::TweenHandle m_WaitingToThrowTween;
};

}  // namespace GameplayLogic::Matching
