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
    // A reward of 0 or less cannot be paid.
    void CheckContent(engine::ContentReport& report) const override;

    // Pays multiplier x the amount (stored at once), starting the flight at the icon; onEnd after
    // the last picture. A total of 0 or less pays nothing: one warning and onEnd at once.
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
