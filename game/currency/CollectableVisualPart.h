#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/RectTransform.h"

namespace SDK {

class CollectableWallet;

// One flying collectable picture: bursts out of the start point, settles, flies into the
// target, adds its value to the wallet on landing, bounces and vanishes back under the sender.
class CollectableVisualPart : public engine::Behaviour {
    TT_TYPE(CollectableVisualPart)
public:
    // Raised when its flight has finished.
    engine::Event<> onEndSending;

    // Abandons any flight and puts the picture at the start point at rest scale.
    void Initialize(engine::ui::RectTransform* startTransform);
    // Builds and plays the flight; on landing calls wallet->Add(value, false).
    void MoveTo(engine::ui::RectTransform* target, CollectableWallet* wallet, int value);

    bool IsFlying() const { return m_Animation.IsActive(); }
    engine::ui::RectTransform* OwnRect() const { return m_OwnRect.Get(); }
    engine::Node* RestingParent() const { return m_Parent.Get(); }

    void setRefs() override;

private:
    void endFlight();

    engine::Handle<engine::ui::RectTransform> m_OwnRect;
    engine::Handle<engine::Node> m_Parent;
    engine::SequenceHandle m_Animation;
};

}  // namespace SDK
