#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/levels/vehicles/Engine.h"

namespace GameplayLogic::Matching::CarTruckMatching {

// A truck's engine: a truck parked high up levels its pitch with a jolt shortly after it turns to leave.
class TruckEngine : public VehicleReceiverLogic::Engine {
    TT_TYPE(TruckEngine)
public:
    // World height above which a leaving truck slams.
    static constexpr float k_SlamHeight = 10.f;
    static constexpr float k_SlamDelay = 0.3f;
    static constexpr float k_SlamTime = 0.15f;

    // The base's references, then "SoftBodySlam" (may be absent).
    void setRefs() override;
    void Ignite(std::function<void()> onEnd) override;

    bool NeedToSlam() const { return m_NeedToSlam; }

protected:
    void onStartRotated() override;

private:
    void slam();

    engine::Handle<engine::ParticleSystem> m_CollisionVFX;
    bool m_NeedToSlam = false;
};

}  // namespace GameplayLogic::Matching::CarTruckMatching
