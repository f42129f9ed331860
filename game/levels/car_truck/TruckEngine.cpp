/*
 * Gives a truck that is ignited high up a landing. Ignite compares the node's height with
 * k_SlamHeight, and onStartRotated uses that answer to schedule slam, which plays the collision
 * effect and levels the truck. The delay ignores the game's time scale.
 */
#include "game/levels/car_truck/TruckEngine.h"

#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "game/core/FindingChildExtension.h"

namespace GameplayLogic::Matching::CarTruckMatching {

void TruckEngine::setRefs() {
    Engine::setRefs();
    m_CollisionVFX = SDK::Extensions::FindingChildExtension::FindDeepChild<engine::ParticleSystem>(GetNode(), "SoftBodySlam");
}

void TruckEngine::Ignite(std::function<void()> onEnd) {
    Engine::Ignite(std::move(onEnd));
    m_NeedToSlam = GetNode()->Position().y > k_SlamHeight;
}

void TruckEngine::onStartRotated() {
    if (!m_NeedToSlam) return;
    engine::Handle<TruckEngine> self(this);
    engine::DelayedCall(k_SlamDelay, [self] {
        if (TruckEngine* motor = self.Get()) motor->slam();
    }).SetIgnoreTimeScale(true);
}

void TruckEngine::slam() {
    if (engine::ParticleSystem* effect = m_CollisionVFX.Get()) effect->Play();
    const glm::vec3 euler = GetNode()->EulerAngles();
    // Only the x angle goes to zero; y and z keep their present values, so (20, 90, 0) turns to
    // (0, 90, 0).
    engine::Tweens::Rotate(GetNode(), {0.f, euler.y, euler.z}, k_SlamTime);
}

}  // namespace GameplayLogic::Matching::CarTruckMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CarTruckMatching::TruckEngine)
