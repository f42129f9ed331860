/*
 * Animates one named float of a renderer's material between the value found at construction and 1.
 * Paint and Reset share one tween handle, so each stops a running paint before it sets its own
 * value.
 */
#include "game/levels/vehicles/MaterialGradingProperty.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

// Without a renderer or material the default stays 0.
MaterialGradingProperty::MaterialGradingProperty(engine::MeshRenderer* meshRenderer, std::string id)
    : m_Id(std::move(id)), m_MeshRenderer(meshRenderer) {
    if (!meshRenderer) return;
    if (engine::Material* material = meshRenderer->GetMaterial()) m_DefaultValue = material->GetFloat(m_Id);
}

void MaterialGradingProperty::write(float value) const {
    if (engine::MeshRenderer* renderer = m_MeshRenderer.Get())
        if (engine::Material* material = renderer->GetMaterial()) material->SetFloat(m_Id, value);
}

// The tween goes first, or its next step would overwrite the restored value.
void MaterialGradingProperty::Reset() {
    m_PaintTween.Kill(false);
    m_PaintTween.Reset();
    write(m_DefaultValue);
}

// Starts from the default even when half painted: with a default of 0.2 it runs from 0.2 to 1
// again. The setter captures copies of the handle and name, not this object, which may be copied
// or destroyed meanwhile.
void MaterialGradingProperty::Paint() {
    m_PaintTween.Kill(false);
    engine::Handle<engine::MeshRenderer> renderer = m_MeshRenderer;
    std::string id = m_Id;
    m_PaintTween = engine::Tweens::Float(
        m_DefaultValue, 1.f, k_PaintTime,
        [renderer, id](float value) {
            if (engine::MeshRenderer* r = renderer.Get())
                if (engine::Material* material = r->GetMaterial()) material->SetFloat(id, value);
        },
        m_MeshRenderer.Get());
}

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic
