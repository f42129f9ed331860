#pragma once
#include <glm/vec3.hpp>

#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "game/levels/car_truck/CarTruckMatchingConfig.h"
#include "game/matching/MatchingEntity.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class Node;
}  // namespace engine

namespace GameplayLogic::Matching::CarTruckMatching {

class WheelRotator;

// A coloured car, driving along a line or parked: grabbed it stops, dropped on a truck it is
// loaded, dropped elsewhere it goes back to where it started; blown off a wrong truck it explodes.
class MovingCar : public MatchingEntity<CarTruckMatchingConfig> {
    TT_TYPE(MovingCar)
public:
    // Seconds of the rush back to the starting point.
    static constexpr float k_MoveBackTime = 0.25f;
    // A parked car blown off a truck, with its colour: a spawner parks a new one so none is lost.
    static inline engine::Event<const CarTruckMatchingConfig*> onParkedCarBlownOff;

    void Serialize(engine::Archive& a) override;
    // "Visual", the wheel rotator and "ExplosionVFX".
    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    void Grab() override;
    void Release(bool isTarget) override;
    void ThrowBack() override;

    // Remembers where the car started and puts it there.
    void SetStartPoint(engine::Node* point, bool hideOnMovingBack);
    // Shows the car and drives it to `point` in `time` seconds; it vanishes on arrival.
    void Move(const glm::vec3& point, float time);

    engine::MeshRenderer* Visual() const { return m_Visual.Get(); }
    WheelRotator* GetWheelRotator() const { return m_WheelRotator.Get(); }
    engine::ParticleSystem* ExplosionVFX() const { return m_ExplosionVFX.Get(); }
    engine::Node* StartingPoint() const { return m_StartingPoint.Get(); }
    bool HideOnMovingBack() const { return m_HideOnMovingBack; }

protected:
    void setLayer(int layer) override;

private:
    void setVisualLayer(int layer);
    void stop();

    engine::Handle<engine::MeshRenderer> m_Visual;
    engine::Handle<WheelRotator> m_WheelRotator;
    engine::Handle<engine::ParticleSystem> m_ExplosionVFX;
    bool m_HideOnMovingBack = false;
    engine::Handle<engine::Node> m_StartingPoint;
};

}  // namespace GameplayLogic::Matching::CarTruckMatching
