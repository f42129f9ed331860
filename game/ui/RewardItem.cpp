#include "game/ui/RewardItem.h"

#include <string>

#include "engine/content/Archive.h"
#include "game/core/FindingChildExtension.h"
#include "game/currency/CollectableManager.h"
#include "game/currency/CollectableWallet.h"

namespace SDK::Ui::StartLogic {

using Extensions::FindingChildExtension;

void RewardItem::Serialize(engine::Archive& a) {
    a("m_AddingAmount", m_AddingAmount);
    a("m_Collectable", m_Collectable);
}

void RewardItem::setRefs() {
    m_AmountDisplay.Reset(FindingChildExtension::FindDeepChild<engine::ui::Text>(GetNode(), "Text_Value"));
    m_Icon.Reset(FindingChildExtension::FindDeepChild<engine::ui::RectTransform>(GetNode(), "Icon"));
}

void RewardItem::Awake() {
    // The manager may be gone while the app quits; the item then pays nothing rather than crash.
    CollectableManager* manager = CollectableManager::Instance();
    m_CollectableWallet.Reset(manager ? manager->GetWallet(m_Collectable) : nullptr);
}

void RewardItem::OnEnable() {
    if (engine::ui::Text* label = m_AmountDisplay.Get()) label->SetText(std::to_string(m_AddingAmount));
}

void RewardItem::Add(int multiplier, std::function<void()> onEnd) {
    const int total = multiplier * m_AddingAmount;
    if (total != m_AddingAmount)
        if (engine::ui::Text* label = m_AmountDisplay.Get()) label->SetText(std::to_string(total));
    CollectableWallet* wallet = m_CollectableWallet.Get();
    if (!wallet) {
        // The lookup already reported the missing wallet; the panel must still be able to close.
        if (onEnd) onEnd();
        return;
    }
    wallet->AddWithAnimation(total, m_Icon.Get(), std::move(onEnd));
}

}  // namespace SDK::Ui::StartLogic

TT_REGISTER_COMPONENT(SDK::Ui::StartLogic::RewardItem)
