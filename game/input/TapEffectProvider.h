#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/input/TapVFX.h"

namespace SDK::InputLogic::DragAndInteract {

// A fixed pool of tap effects built into the scene as its children; none is created in play.
class TapEffectProvider : public engine::Behaviour {
    TT_TYPE(TapEffectProvider)
public:
    // Every TapVFX among the descendants, inactive ones included, in hierarchy order.
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;

    // The first effect not showing; with all busy, the first one cut short. Null with none at all.
    TapVFX* GetEffect();

    const std::vector<engine::Handle<TapVFX>>& Effects() const { return m_Effects; }

private:
    std::vector<engine::Handle<TapVFX>> m_Effects;
};

}  // namespace SDK::InputLogic::DragAndInteract
