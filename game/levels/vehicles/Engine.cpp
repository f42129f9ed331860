/*
 * Runs a vehicle's departure as a chain: Ignite starts the effects and an idle wait, startMoving
 * starts the drive and the turn, and onDestination ends both and calls the end action. With the
 * default times the drive begins at 1 s, the turn is done at 2 s and the vehicle arrives at 3 s.
 * While one drive is under way, a further ignition and a further target are held back and taken up
 * on arrival.
 */
#include "game/levels/vehicles/Engine.h"

#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "game/core/FindingChildExtension.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

using SDK::Extensions::FindingChildExtension;

void Engine::setRefs() {
    engine::Node* node = GetNode();
    m_SmokeVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "SmokeVFX");
    m_SmokeExplosionVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "SmokeExplosionDark");
    m_MovingPoint = FindingChildExtension::FindDeepChild(node, "MovingPoint");
}

// The counter goes up here and not in Ignite, so it marks periods of being enabled. A wait begun
// at count 3 finds 4 after a disable and does nothing, even if the vehicle has been ignited again
// by then.
void Engine::OnDisable() {
    stopEffects();
    m_IsIgnited = false;
    m_HasPendingIgnition = false;
    m_PendingOnEnd = nullptr;
    m_HasPendingPoint = false;
    ++m_Ignitions;
}

glm::vec3 Engine::TargetPosition() const {
    if (engine::Node* point = m_MovingPoint.Get()) return point->Position();
    return GetNode()->Position();
}

void Engine::SetMovingPoint(const glm::vec3& position) {
    if (engine::Node* point = m_MovingPoint.Get()) point->SetPosition(position);
}

// Written at once during the idle wait, the new point would redirect the current drive, because
// startMoving reads the target only when that wait ends.
void Engine::SetNextMovingPoint(const glm::vec3& position) {
    if (!m_IsIgnited) {
        SetMovingPoint(position);
        return;
    }
    m_HasPendingPoint = true;
    m_PendingPoint = position;
}

// There is room for one held-back ignition: a further call replaces its end action.
void Engine::Ignite(std::function<void()> onEnd) {
    if (m_IsIgnited) {
        m_HasPendingIgnition = true;
        m_PendingOnEnd = std::move(onEnd);
        return;
    }
    m_IsIgnited = true;
    m_OnEndMoving = std::move(onEnd);
    if (engine::ParticleSystem* smoke = m_SmokeVFX.Get()) smoke->Play();
    if (engine::ParticleSystem* burst = m_SmokeExplosionVFX.Get()) burst->Play();
    // The idle shake runs until the vehicle arrives.
    engine::Tweens::PunchScale(GetNode(), {0.02f, 0.005f, 0.01f}, 0.5f, 7, 1.f).SetLoops(-1);
    // Tied to the component, not the node: stopping the node's tweens leaves the drive pending.
    engine::Handle<Engine> self(this);
    const int ignition = m_Ignitions;
    engine::DelayedCall(k_IdleTime, [self, ignition] {
        if (Engine* e = self.Get(); e && e->m_Ignitions == ignition) e->startMoving();
    }).SetIgnoreTimeScale(true);
}

void Engine::startMoving() {
    engine::Node* node = GetNode();
    if (!node->ActiveInHierarchy()) return;
    m_IsMoving = true;
    // Read now: a handler may have moved the point since ignition.
    const glm::vec3 target = TargetPosition();
    engine::Handle<Engine> self(this);
    // The target is a fixed copy: the moving point lies below the vehicle and travels with it, so
    // reading it during the drive would give a goal that keeps moving away.
    engine::Tweens::Move(node, target, k_MovingTime).OnComplete([self] {
        if (Engine* e = self.Get()) e->onDestination();
    });
    engine::Tweens::LookAt(node, target, k_RotatingTime).OnComplete([self] {
        if (Engine* e = self.Get()) e->onStartRotated();
    });
}

void Engine::onDestination() {
    stopEffects();
    // Cleared before the end action runs, so that an Ignite from there or from below starts a
    // drive instead of being queued. The pending point is written first, so the next drive already
    // aims at it.
    m_IsIgnited = false;
    if (m_HasPendingPoint) {
        m_HasPendingPoint = false;
        SetMovingPoint(m_PendingPoint);
    }
    // The action may hide this vehicle (which clears what is pending); keep copies while it runs.
    std::function<void()> onEnd = std::move(m_OnEndMoving);
    m_OnEndMoving = nullptr;
    const bool pending = m_HasPendingIgnition;
    std::function<void()> next = std::move(m_PendingOnEnd);
    m_HasPendingIgnition = false;
    m_PendingOnEnd = nullptr;
    engine::Handle<Engine> self(this);
    if (onEnd) onEnd();
    // A vehicle filled while it drove in leaves now, the way every full one does.
    if (pending && self && GetNode()->ActiveInHierarchy()) Ignite(std::move(next));
}

// Ends the endless shake, the drive and the turn together, as all three are tweens on the node.
// The idle wait is not one of them; OnDisable cancels it through the counter.
void Engine::stopEffects() {
    m_IsMoving = false;
    if (engine::Node* node = GetNode()) engine::Tweens::Kill(node, false);
    if (engine::ParticleSystem* smoke = m_SmokeVFX.Get()) smoke->Stop();
    if (engine::ParticleSystem* burst = m_SmokeExplosionVFX.Get()) burst->Stop();
}

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

TT_REGISTER_COMPONENT(GameplayLogic::Matching::VehicleReceiverLogic::Engine)
