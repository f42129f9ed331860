#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "game/levels/character_car/CharacterCar.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// A car for a couple: the passengers show nothing, the car itself breaks a heart at a wrong one.
class DateCar : public CharacterCar {
    TT_TYPE(DateCar)
public:
    void Serialize(engine::Archive& a) override;
    // The base references, then the first descendant named "BrokenHeartVFX".
    void setRefs() override;

    engine::ParticleSystem* BrokenHeartVFX() const { return m_BrokenHeartVFX.Get(); }

protected:
    void notifyPreviousEntity(bool isCorrectPlacing, MatchingEntityBase* entity) override {}
    void handleCurrentSpot(Spot* spot, bool isCorrectPlacing) override;

private:
    engine::Handle<engine::ParticleSystem> m_BrokenHeartVFX;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching
