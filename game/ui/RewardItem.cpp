#include "game/ui/RewardItem.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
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

void RewardItem::CheckContent(engine::ContentReport& report) const {
    if (m_AddingAmount <= 0) report.Problem("the reward item's m_AddingAmount must be more than 0, not " + std::to_string(m_AddingAmount));
}

void RewardItem::Add(int multiplier, std::function<void()> onEnd) {
    const int total = static_cast<int>(std::clamp<long long>(static_cast<long long>(multiplier) * m_AddingAmount, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
    if (total <= 0) {
        // A reward of nothing (or less) pays nothing, but its panel must still be able to close.
        engine::Log::Warning("Reward item '{0}' would pay {1}; nothing is paid.", GetNode()->Name(), total);
        if (onEnd) onEnd();
        return;
    }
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
