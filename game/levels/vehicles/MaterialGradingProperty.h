#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class MeshRenderer;
}

namespace GameplayLogic::Matching::VehicleReceiverLogic {

// One float of a renderer's own material that rises from its authored value to full when the
// vehicle is painted, and drops back when it is reset.
class MaterialGradingProperty {
public:
    static constexpr float k_PaintTime = 0.5f;

    MaterialGradingProperty() = default;
    // Reads the authored value of `id` from the renderer's material.
    MaterialGradingProperty(engine::MeshRenderer* meshRenderer, std::string id);

    void Reset();
    void Paint();

    float DefaultValue() const { return m_DefaultValue; }
    const std::string& Id() const { return m_Id; }

private:
    void write(float value) const;

    float m_DefaultValue = 0.f;
    std::string m_Id;
    engine::Handle<engine::MeshRenderer> m_MeshRenderer;
    engine::TweenHandle m_PaintTween;
};

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic
