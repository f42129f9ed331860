/*
 * Lends out tap effects that setRefs has gathered from the node's descendants, so GetEffect finds
 * nothing until setRefs has filled the list. The effect comes back hidden, and it is for the
 * caller to start it with TapVFX::Play.
 */
#include "game/input/TapEffectProvider.h"

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"

namespace SDK::InputLogic::DragAndInteract {

void TapEffectProvider::setRefs() {
    m_Effects.clear();
    for (TapVFX* effect : GetNode()->GetComponentsInChildren<TapVFX>(true)) m_Effects.emplace_back(effect);
}

void TapEffectProvider::CheckContent(engine::ContentReport& report) const {
    if (GetNode()->GetComponentsInChildren<TapVFX>(true).empty()) report.Problem("TapEffectProvider has no TapVFX children to play");
}

TapVFX* TapEffectProvider::GetEffect() {
    for (const auto& effect : m_Effects)
        if (effect && !effect->IsActive()) return effect.Get();
    // The front handle may itself be empty, so the pointer is tested below rather than the list's
    // size.
    TapVFX* first = m_Effects.empty() ? nullptr : m_Effects.front().Get();
    if (!first) {
        engine::Log::Warning("TapEffectProvider {0} has no tap effect to give", GetNode()->Name());
        return nullptr;
    }
    // Every effect is showing: the oldest slot is cut short and reused.
    first->Hide();
    return first;
}

}  // namespace SDK::InputLogic::DragAndInteract

TT_REGISTER_COMPONENT(SDK::InputLogic::DragAndInteract::TapEffectProvider)
