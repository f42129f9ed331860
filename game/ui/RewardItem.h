#pragma once
#include <functional>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/currency/eCollectable.h"

namespace SDK {
class CollectableWallet;
}

namespace SDK::Ui::StartLogic {

// One reward of the stage panel: an amount of one collectable, flown into its wallet on claim.
class RewardItem : public engine::Behaviour {
    TT_TYPE(RewardItem)
public:
    void Serialize(engine::Archive& a) override;
    // The children "Text_Value" and "Icon".
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;

    // Pays multiplier x the amount, starting the flight at the icon; onEnd after the last picture.
    void Add(int multiplier, std::function<void()> onEnd);

    engine::ui::Text* AmountDisplay() const { return m_AmountDisplay.Get(); }

    int m_AddingAmount = 0;
    eCollectable m_Collectable = eCollectable::Coin;

private:
    engine::Handle<engine::ui::Text> m_AmountDisplay;
    engine::Handle<engine::ui::RectTransform> m_Icon;
    engine::Handle<CollectableWallet> m_CollectableWallet;
};

}  // namespace SDK::Ui::StartLogic
