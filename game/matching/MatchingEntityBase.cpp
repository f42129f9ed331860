/*
 * Moves a draggable entity between layers as it is enabled and grabbed, taking the layer numbers
 * from the shared drag settings. Layer changes go through the virtual setLayer, so kinds with
 * separate visual children follow along.
 */
#include "game/matching/MatchingEntityBase.h"

#include "engine/core/Log.h"
#include "game/core/GameConfig.h"

namespace GameplayLogic::Matching {

const SDK::InputLogic::DragAndInteract::InputData& MatchingEntityBase::InputData() {
    if (!m_InputData) {
        if (GameConfig* config = GameConfig::Instance()) {
            m_InputData = &config->GamePlay().InputData;
        } else {
            // Without the configuration asset the entity stays on layer 0 rather than failing.
            static const SDK::InputLogic::DragAndInteract::InputData s_Fallback;
            // The fallback is not stored in m_InputData, so each later call looks for the
            // configuration again.
            return s_Fallback;
        }
    }
    return *m_InputData;
}

void MatchingEntityBase::OnEnable() {
    Entity::OnEnable();
    setLayer(InputData().Interactable.LayerInt);
}

void MatchingEntityBase::Grab() { setLayer(InputData().Overlay.LayerInt); }

void MatchingEntityBase::SetPosition(const glm::vec3& position) {
    if (engine::Node* node = GetNode()) node->SetPosition(position);
}

void MatchingEntityBase::setLayer(int layer) {
    if (engine::Node* node = GetNode()) node->SetLayer(layer);
}

}  // namespace GameplayLogic::Matching
