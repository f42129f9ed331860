#include "game/ui/Popup_LevelWin.h"

#include "game/core/AdsManager.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/core/StringExtension.h"
#include "game/currency/CollectableManager.h"
#include "game/currency/CollectableWallet.h"

namespace SDK::Ui {

using Extensions::FindingChildExtension;
using Extensions::StringExtension;

void Popup_LevelWin::setRefs() {
    PopupBase::setRefs();
    m_ButtonHandler.Reset(GetComponent<RewardButtonHandler>());
    m_LevelTitles.clear();
    if (engine::Node* title = FindingChildExtension::FindDeepChild<engine::Node>(GetNode(), "Title"))
        for (engine::ui::Text* text : title->GetComponentsInChildren<engine::ui::Text>(true)) m_LevelTitles.emplace_back(text);
    m_WinIconAnimator.Reset(FindingChildExtension::FindDeepChild<engine::Animator>(GetNode(), "WinIcon"));
    m_EarningDisplay.Reset(FindingChildExtension::FindDeepChild<engine::ui::Text>(GetNode(), "EarningDisplay"));
    m_SendingPoint.Reset(FindingChildExtension::FindDeepChild<engine::ui::RectTransform>(GetNode(), "CollectableIcon"));
}

void Popup_LevelWin::Awake() {
    // The manager may be gone while the app quits; the popup then pays nothing rather than crash.
    CollectableManager* manager = CollectableManager::Instance();
    m_CollectableWallet.Reset(manager ? manager->GetWallet(eCollectable::Coin) : nullptr);
    if (RewardButtonHandler* buttons = m_ButtonHandler.Get()) {
        engine::Handle<Popup_LevelWin> self(this);
        buttons->Init([self] { if (self) self->nextLevel(); }, [self] { if (self) self->multiply(); });
    }
}

void Popup_LevelWin::OnEnable() {
    if (RewardButtonHandler* buttons = m_ButtonHandler.Get()) {
        buttons->UpdateButtonState(true);
        buttons->SetInteractable(false, false);
    }
    updateEconomcis();
    // The coins are the player's from the moment of winning (the game manager stores them in the
    // win's batch); the flight after "next" only shows them.
    if (CollectableWallet* wallet = m_CollectableWallet.Get()) wallet->Earn(m_Earning);
    if (engine::Animator* animator = m_WinIconAnimator.Get()) animator->SetEnabled(false);
    updateLevelTitle();
}

void Popup_LevelWin::OnDisable() {
    if (RewardButtonHandler* buttons = m_ButtonHandler.Get()) buttons->SetInteractable(false, false);
}

void Popup_LevelWin::onEndOpeningAnimation() {
    // The rewarded advert's availability decides whether x2 pulses; this game never has one.
    const bool rewardedAvailable = m_AdsManager() && m_AdsManager()->TryToGetRewarded();
    if (RewardButtonHandler* buttons = m_ButtonHandler.Get()) buttons->SetInteractable(true, rewardedAvailable);
    if (engine::Animator* animator = m_WinIconAnimator.Get()) animator->SetEnabled(true);
}

void Popup_LevelWin::updateEarnings(int amount) {
    m_Earning = amount;
    if (engine::ui::Text* label = m_EarningDisplay.Get()) label->SetText(StringExtension::Formatted("+{0}", amount));
}

void Popup_LevelWin::updateEconomcis() { updateEarnings(k_Earning); }

void Popup_LevelWin::updateLevelTitle() {
    const int level = m_GameManager()->CurrentLevel();
    for (auto& title : m_LevelTitles)
        if (title) title->SetText(StringExtension::Formatted(k_LevelStringFormat, level));
}

void Popup_LevelWin::nextLevel() {
    if (!actOnce()) return;
    if (RewardButtonHandler* buttons = m_ButtonHandler.Get()) buttons->SetInteractable(false, false);
    CollectableWallet* wallet = m_CollectableWallet.Get();
    if (!wallet) {
        // Without a wallet there is nothing to fly; the game still moves on.
        onEndEarningAnimation();
        return;
    }
    engine::Handle<Popup_LevelWin> self(this);
    wallet->ShowWithAnimation(m_Earning, m_SendingPoint.Get(), [self] {
        if (self) self->onEndEarningAnimation();
    });
}

void Popup_LevelWin::onEndEarningAnimation() { m_GameManager()->LoadLevel(); }

void Popup_LevelWin::multiply() {
    AdsManager* ads = m_AdsManager();
    engine::Handle<Popup_LevelWin> self(this);
    const bool shown = ads && ads->TryToShowRewarded([self] { if (self) self->multiplyAndLoadNextLevel(); },
                                                     [self] { if (self) self->nextLevel(); });
    if (!shown)
        if (RewardButtonHandler* buttons = m_ButtonHandler.Get()) buttons->UpdateButtonState(false);
}

void Popup_LevelWin::multiplyAndLoadNextLevel() {
    // The second half is stored at the moment it is granted, like the first.
    if (CollectableWallet* wallet = m_CollectableWallet.Get()) wallet->Earn(m_Earning);
    updateEarnings(m_Earning * 2);
    nextLevel();
}

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::Popup_LevelWin)
