/*
 * Moves a coloured car between driving, being held, going home and blowing up. SetStartPoint gives
 * it a home and decides whether it hides on getting back there; Move drives it off, Grab halts it,
 * and Release or ThrowBack settles where it ends. Movement runs as tweens on the car's node, whose
 * callbacks hold a handle and do nothing if the car is gone. Layer changes also go to the visual
 * and the wheels.
 */
#include "game/levels/car_truck/MovingCar.h"

#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameConfig.h"
#include "game/core/SoundManager.h"
#include "game/levels/car_truck/WheelRotator.h"

namespace GameplayLogic::Matching::CarTruckMatching {

using SDK::Extensions::FindingChildExtension;

namespace {
void playSound(const engine::AudioClip* clip) {
    if (SDK::SoundManager* sound = SDK::SoundManager::Instance()) sound->PlaySFX(clip);
}
// Null without a GameConfig, in which case the callers leave out their sound.
const AudioVariablesEditor* audio() {
    GameConfig* config = GameConfig::Instance();
    return config ? &config->Audio() : nullptr;
}
}  // namespace

void MovingCar::Serialize(engine::Archive& a) {
    MatchingEntity::Serialize(a);
    a("m_Visual", m_Visual);
    a("m_WheelRotator", m_WheelRotator);
    a("m_ExplosionVFX", m_ExplosionVFX);
    a("m_HideOnMovingBack", m_HideOnMovingBack);
}

void MovingCar::setRefs() {
    MatchingEntity::setRefs();
    engine::Node* node = GetNode();
    m_Visual = FindingChildExtension::FindDeepChild<engine::MeshRenderer>(node, "Visual");
    m_WheelRotator = node->GetComponentInChildren<WheelRotator>(true);
    m_ExplosionVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "ExplosionVFX");
}

// The colour is applied here from m_Config, so it must be set before the car is enabled; without
// one the material keeps the texture it had.
void MovingCar::OnEnable() {
    MatchingEntity::OnEnable();
    if (m_Visual && m_Config)
        if (engine::Material* material = m_Visual->GetMaterial())
            material->SetTexture(engine::Material::kAlbedoMap, m_Config->CarTexture);
}

// The home is forgotten along with the movement, so a reused car needs SetStartPoint again.
// SimpleCarCitySpawner also compares StartingPoint to tell whether a car still holds its place.
void MovingCar::OnDisable() {
    MatchingEntity::OnDisable();
    stop();
    m_StartingPoint.Reset();
}

void MovingCar::stop() {
    // A drive left running would go on pulling a grabbed car along and hide it on arrival.
    engine::Tweens::Kill(GetNode(), false);
    if (WheelRotator* wheels = m_WheelRotator.Get()) wheels->Stop();
}

void MovingCar::SetStartPoint(engine::Node* point, bool hideOnMovingBack) {
    m_StartingPoint.Reset(point);
    m_HideOnMovingBack = hideOnMovingBack;
    if (point) GetNode()->SetPositionAndRotation(point->Position(), point->Rotation());
}

void MovingCar::Move(const glm::vec3& point, float time) {
    Show();
    engine::Handle<MovingCar> self(this);
    engine::Tweens::Move(GetNode(), point, time).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (MovingCar* car = self.Get()) car->Hide();
    });
    if (WheelRotator* wheels = m_WheelRotator.Get()) wheels->RotateForward();
}

void MovingCar::Grab() {
    stop();
    MatchingEntity::Grab();
}

void MovingCar::Release(bool isTarget) {
    if (isTarget) {
        if (const AudioVariablesEditor* sounds = audio()) playSound(sounds->CarPlacingSound);
        // Only the visual comes back to the interactable layer: a loaded car cannot be picked up.
        setVisualLayer(InputData().Interactable.LayerInt);
        return;
    }
    engine::Node* start = m_StartingPoint.Get();
    // Without a starting point the car moves to where it already is, so the completion step below
    // still runs. The time is fixed whatever the distance: 10 units are covered at 40 units a
    // second on average, 1 unit at 4.
    const glm::vec3 home = start ? start->Position() : GetNode()->Position();
    engine::Handle<MovingCar> self(this);
    engine::Tweens::Move(GetNode(), home, k_MoveBackTime).OnComplete([self] {
        MovingCar* car = self.Get();
        if (!car) return;
        // A lane's car vanishes at its start, while a parked one becomes interactable again, and
        // only once it has arrived.
        if (car->m_HideOnMovingBack) car->Hide();
        else car->setLayer(car->InputData().Interactable.LayerInt);
    });
}

void MovingCar::ThrowBack() {
    if (const AudioVariablesEditor* sounds = audio()) playSound(sounds->ExplosionSound);
    if (engine::ParticleSystem* explosion = m_ExplosionVFX.Get()) {
        engine::Node* node = explosion->GetNode();
        // Detached so that hiding the car does not hide the explosion with it. From then on the
        // effect no longer follows the car, which is why its position is set on each throw.
        node->SetParent(nullptr, true);
        node->SetPosition(GetNode()->Position());
        explosion->Play();
    }
    // Both values are read before Hide, so nothing that hiding resets can alter what is announced.
    const CarTruckMatchingConfig* colour = m_Config;
    const bool parked = !m_HideOnMovingBack;
    Hide();
    // Announced after the hide, so the car's own parking place counts as free again.
    if (parked && onParkedCarBlownOff.HasSubscribers()) onParkedCarBlownOff.Invoke(colour);
}

void MovingCar::setLayer(int layer) {
    MatchingEntity::setLayer(layer);
    setVisualLayer(layer);
}

void MovingCar::setVisualLayer(int layer) {
    if (engine::MeshRenderer* visual = m_Visual.Get()) visual->GetNode()->SetLayer(layer);
    if (WheelRotator* wheels = m_WheelRotator.Get()) wheels->UpdateLayer(layer);
}

}  // namespace GameplayLogic::Matching::CarTruckMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CarTruckMatching::MovingCar)
