#include "game/currency/CollectableWallet.h"

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/core/StorageManager.h"
#include "game/currency/CollectableAnimationData.h"
#include "game/currency/CollectableSender.h"
#include "game/currency/NumberFormatter.h"

namespace SDK {

void CollectableWallet::HidingData::Serialize(engine::Archive& a) {
    a("IsNeedHideOnLevelCompleted", m_IsNeedHideOnLevelCompleted);
    a("IsNeedHideOnLevelFailed", m_IsNeedHideOnLevelFailed);
}

void CollectableWallet::Serialize(engine::Archive& a) {
    a("CollectableType", m_CollectableType);
    a("m_HidingData", m_HidingData);
}

void CollectableWallet::setRefs() {
    engine::Node* node = GetNode();
    engine::ui::Text* label = node->GetComponentInChildren<engine::ui::Text>(true);
    m_AmountDisplay.Reset(label);
    m_AmountRect.Reset(label ? label->GetComponent<engine::ui::RectTransform>() : nullptr);
    m_TargetTransform.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::RectTransform>(node, "Icon"));
    m_CollectableSender.Reset(node->GetComponentInChildren<CollectableSender>(true));
    m_Visual.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::Node>(node, "Visual"));
}

void CollectableWallet::CheckContent(engine::ContentReport& report) const {
    if (!m_AmountDisplay.Get()) report.Problem("the wallet has no text label among its children for its number");
    else if (!m_AmountRect.Get()) report.Problem("the wallet's number has no RectTransform");
    if (!m_TargetTransform.Get()) report.Problem("the wallet has no child \"Icon\" with a RectTransform");
    if (!m_CollectableSender.Get()) report.Problem("the wallet has no CollectableSender among its children");
    if (!m_Visual.Get()) report.Problem("the wallet has no child \"Visual\" to show and hide");
}

void CollectableWallet::Awake() {
    updateText(Amount());
    if (CollectableSender* sender = m_CollectableSender.Get()) sender->Initialize(this);
    if (engine::ui::RectTransform* rect = m_AmountRect.Get())
        m_StartAmountPosition = glm::vec3(rect->AnchoredPosition(), 0.f);
}

void CollectableWallet::OnEnable() {
    onValueChanged.Add(this, &CollectableWallet::updateText);
    GameManager::onGameReset.Add(this, &CollectableWallet::show);
    GameManager::onLevelStarted.Add(this, &CollectableWallet::hide);
    GameManager::onLevelCompleted.Add(this, &CollectableWallet::show);
}

void CollectableWallet::OnDisable() {
    onValueChanged.Remove(this, &CollectableWallet::updateText);
    GameManager::onGameReset.Remove(this, &CollectableWallet::show);
    GameManager::onLevelStarted.Remove(this, &CollectableWallet::hide);
    GameManager::onLevelCompleted.Remove(this, &CollectableWallet::show);
}

int CollectableWallet::Amount() const {
    Savings::StorageManager* storage = Savings::StorageManager::Instance();
    return storage ? storage->GetCollectable(m_CollectableType) : 0;
}

void CollectableWallet::setAmount(int value) {
    if (Savings::StorageManager* storage = Savings::StorageManager::Instance()) storage->SetCollectable(m_CollectableType, value);
    onValueChanged.Invoke(value);
}

void CollectableWallet::Add(int amount, bool isNeededAnimation) {
    punchAmount();
    if (isNeededAnimation) {
        const auto& icon = CollectableAnimationData::Current().WalletAnimationData().IconAnimation;
        engine::ui::RectTransform* target = m_TargetTransform.Get();
        punch(m_PunchingIcon, target ? target->GetNode() : nullptr, icon.Scale, icon.Time, icon.Vibration);
    }
    setAmount(Amount() + amount);
}

void CollectableWallet::AddWithAnimation(int amount, engine::ui::RectTransform* start, std::function<void()> onEnd) {
    CollectableSender* sender = m_CollectableSender.Get();
    if (!sender) {
        engine::Log::Error("Collectable sender wasn't setup!");
        return;
    }
    sender->Send(start, amount, m_TargetTransform.Get(), std::move(onEnd));
}

bool CollectableWallet::CanRemove(int amount) {
    const int rest = Amount() - amount;
    if (rest < 0) {
        m_ShakeAmount.Kill();
        engine::ui::RectTransform* rect = m_AmountRect.Get();
        if (!rect) return false;
        rect->SetAnchoredPosition(glm::vec2(m_StartAmountPosition));
        // Left then right: a short "no" of the number.
        m_ShakeAmount = engine::Tweens::Sequence(rect);
        m_ShakeAmount.Append(engine::ui::UiTweens::PunchAnchoredPosition(rect, {5.f, 0.f}, 0.1f, 2, 1.f))
            .Append(engine::ui::UiTweens::PunchAnchoredPosition(rect, {-5.f, 0.f}, 0.1f, 2, 1.f));
        return false;
    }
    punchAmount();
    setAmount(rest);
    return true;
}

void CollectableWallet::punchAmount() {
    const auto& data = CollectableAnimationData::Current().WalletAnimationData().AmountAnimation;
    engine::ui::RectTransform* rect = m_AmountRect.Get();
    punch(m_PunchingAmount, rect ? rect->GetNode() : nullptr, data.Scale, data.Time, data.Vibration);
}

void CollectableWallet::punch(engine::TweenHandle& running, engine::Node* node, const glm::vec3& scale, float time,
                              int vibration) {
    running.Kill();
    if (!node) return;
    // Always from the rest scale, so quick repeats never grow the number.
    node->SetLocalScale(glm::vec3(1.f));
    running = engine::Tweens::PunchScale(node, scale, time, vibration, 1.f);
}

void CollectableWallet::updateText(int value) {
    if (engine::ui::Text* label = m_AmountDisplay.Get()) label->SetText(NumberFormatter::GetFormatedNumber(value));
}

void CollectableWallet::show() {
    engine::Node* visual = m_Visual.Get();
    if (visual && !visual->ActiveInHierarchy()) visual->SetActive(true);
}

void CollectableWallet::hide() {
    if (engine::Node* visual = m_Visual.Get()) visual->SetActive(false);
}

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::CollectableWallet)
