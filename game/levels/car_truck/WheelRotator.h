#pragma once
#include <vector>

#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace GameplayLogic::Matching::CarTruckMatching {

// Spins a car's wheels while it drives.
class WheelRotator : public engine::Behaviour {
    TT_TYPE(WheelRotator)
public:
    // Seconds per full turn of a wheel.
    static constexpr float k_TurnTime = 2.f;

    void Serialize(engine::Archive& a) override { a("m_Wheels", m_Wheels); }
    // The direct children of this node.
    void setRefs() override;
    void OnDisable() override;

    // An endless turn of every wheel about its own x axis.
    void RotateForward();
    void Stop();
    // The first child of every wheel follows the car's visual layer.
    void UpdateLayer(int layer);

    const std::vector<engine::Handle<engine::Node>>& Wheels() const { return m_Wheels; }

private:
    std::vector<engine::Handle<engine::Node>> m_Wheels;
};

}  // namespace GameplayLogic::Matching::CarTruckMatching
