/*
 * Extends the passenger car with an effect of its own, found by name among the descendants and
 * played when the newcomer's seat is a wrong match.
 */
#include "game/levels/character_car/DateCar.h"

#include "game/core/FindingChildExtension.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

void DateCar::Serialize(engine::Archive& a) {
    CharacterCar::Serialize(a);
    a("m_BrokenHeartVFX", m_BrokenHeartVFX);
}

void DateCar::setRefs() {
    CharacterCar::setRefs();
    m_BrokenHeartVFX = SDK::Extensions::FindingChildExtension::FindDeepChild<engine::ParticleSystem>(GetNode(), "BrokenHeartVFX");
}

void DateCar::handleCurrentSpot(Spot* spot, bool isCorrectPlacing) {
    // The hook runs for both outcomes, but a correct one shows nothing here.
    if (isCorrectPlacing) return;
    if (engine::ParticleSystem* heart = m_BrokenHeartVFX.Get()) heart->Play();
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::DateCar)
