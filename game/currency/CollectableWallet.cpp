/*
 * Keeps a balance in storage and a displayed number that may trail it by m_Unshown. Earn raises
 * the balance and m_Unshown together, so the display stays put; ShowArrived then lowers m_Unshown
 * picture by picture, and catchUp clears whatever is left. Add and CanRemove change the balance
 * alone, so the display moves with them at once. The label is refreshed through
 * onShownAmountChanged, to which the wallet listens only while enabled.
 */
#include "game/currency/CollectableWallet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/core/StorageManager.h"
#include "game/currency/CollectableAnimationData.h"
#include "game/currency/CollectableSender.h"
#include "game/currency/NumberFormatter.h"

namespace SDK {

namespace {

// Balances stop at the ends of the integer range instead of wrapping round.
int saturated(long long value) {
    // Callers do their sums in long long and narrow them here: 2147483647 + 5 stays 2147483647.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void CollectableWallet::HidingData::Serialize(engine::Archive& a) {
    a("IsNeedHideOnLevelCompleted", m_IsNeedHideOnLevelCompleted);
    a("IsNeedHideOnLevelFailed", m_IsNeedHideOnLevelFailed);
}

// m_Unshown is not written, so the held-back part lives only in memory and a newly created wallet
// starts by showing the full stored balance.
void CollectableWallet::Serialize(engine::Archive& a) {
    a("CollectableType", m_CollectableType);
    a("m_HidingData", m_HidingData);
}

// "Icon" and "Visual" are looked up by node name, so renaming either child empties its handle.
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
    // The missing RectTransform is reported only when a label exists, so one absent label does not
    // produce two problems.
    if (!m_AmountDisplay.Get()) report.Problem("the wallet has no text label among its children for its number");
    else if (!m_AmountRect.Get()) report.Problem("the wallet's number has no RectTransform");
    if (!m_TargetTransform.Get()) report.Problem("the wallet has no child \"Icon\" with a RectTransform");
    if (!m_CollectableSender.Get()) report.Problem("the wallet has no CollectableSender among its children");
    if (!m_Visual.Get()) report.Problem("the wallet has no child \"Visual\" to show and hide");
}

void CollectableWallet::Awake() {
    updateText(Amount());
    if (CollectableSender* sender = m_CollectableSender.Get()) sender->Initialize(this);
    // This is the rest position that CanRemove returns the number to before each shake.
    if (engine::ui::RectTransform* rect = m_AmountRect.Get())
        m_StartAmountPosition = glm::vec3(rect->AnchoredPosition(), 0.f);
}

void CollectableWallet::OnEnable() {
    onShownAmountChanged.Add(this, &CollectableWallet::updateText);
    GameManager::onGameReset.Add(this, &CollectableWallet::catchUp);
    GameManager::onGameReset.Add(this, &CollectableWallet::show);
    GameManager::onLevelStarted.Add(this, &CollectableWallet::hide);
    GameManager::onLevelCompleted.Add(this, &CollectableWallet::show);
}

// Mirrors OnEnable line by line. A subscription added there needs its removal here, or it would
// outlive the disabling and be added again on the next enable.
void CollectableWallet::OnDisable() {
    onShownAmountChanged.Remove(this, &CollectableWallet::updateText);
    GameManager::onGameReset.Remove(this, &CollectableWallet::catchUp);
    GameManager::onGameReset.Remove(this, &CollectableWallet::show);
    GameManager::onLevelStarted.Remove(this, &CollectableWallet::hide);
    GameManager::onLevelCompleted.Remove(this, &CollectableWallet::show);
}

// Reads the storage on each call and gives 0 when there is no storage manager.
int CollectableWallet::Amount() const {
    Savings::StorageManager* storage = Savings::StorageManager::Instance();
    return storage ? storage->GetCollectable(m_CollectableType) : 0;
}

// With 150 stored and 50 still held back, this gives 100.
int CollectableWallet::ShownAmount() const { return saturated(static_cast<long long>(Amount()) - m_Unshown); }

// Writes first, so listeners that read Amount() find the new balance. The event is raised even
// when the value equals the old one.
void CollectableWallet::storeAmount(int value) {
    if (Savings::StorageManager* storage = Savings::StorageManager::Instance()) storage->SetCollectable(m_CollectableType, value);
    onValueChanged.Invoke(value);
}

// Compares the shown number before and after, so a balance already at its limit raises no
// shown-number event.
void CollectableWallet::setAmount(int value) {
    const int shownBefore = ShownAmount();
    storeAmount(value);
    if (const int shown = ShownAmount(); shown != shownBefore) onShownAmountChanged.Invoke(shown);
}

// The floor of 0 absorbs late landings: if catchUp has already cleared everything and a picture
// worth 10 arrives, -10 becomes 0, no event is raised and the number never passes the balance.
void CollectableWallet::setUnshown(long long value) {
    const long long before = m_Unshown;
    m_Unshown = std::max<long long>(0, value);
    if (m_Unshown != before) onShownAmountChanged.Invoke(ShownAmount());
}

bool CollectableWallet::Earn(int amount) {
    if (amount <= 0) {
        engine::Log::Warning("An earning of {0} was refused; nothing is paid.", amount);
        return false;
    }
    const int before = Amount();
    // What gets held back is the real increase, not the amount asked for: 2147483640 plus 100
    // stops at 2147483647, so only 7 is held back.
    const int after = saturated(static_cast<long long>(before) + amount);
    // Held back from the number until the pictures show it.
    m_Unshown += after - before;
    // Runs after m_Unshown has grown, so a listener of onValueChanged that reads ShownAmount()
    // still gets the old number.
    storeAmount(after);
    return true;
}

// Leaves m_Unshown alone, so pictures in the air keep their share: with 150 stored and 50 held
// back, adding 10 moves the shown number from 100 to 110.
void CollectableWallet::Add(int amount, bool isNeededAnimation) {
    punchAmount();
    if (isNeededAnimation) punchIcon();
    setAmount(saturated(static_cast<long long>(Amount()) + amount));
}

void CollectableWallet::ShowArrived(int value, bool isNeededAnimation) {
    punchAmount();
    if (isNeededAnimation) punchIcon();
    setUnshown(m_Unshown - value);
    // The count is passed before it is increased, so the first landing of a flight ticks at pitch
    // 1.
    SoundManagerBase::PlayConfigured(&AudioVariablesEditor::CoinSound, TickPitch(m_Landed++));
}

// Each step multiplies the pitch by the twelfth root of 2: 0 gives 1, 12 gives 2, and later
// landings stay at 2.
float CollectableWallet::TickPitch(int landed) {
    return std::exp2(static_cast<float>(std::clamp(landed, 0, k_TickSteps)) / 12.f);
}

// Stores nothing itself. The amount must have gone through Earn first; otherwise there is nothing
// held back for the landings to release.
void CollectableWallet::ShowWithAnimation(int amount, engine::ui::RectTransform* start, std::function<void()> onEnd) {
    CollectableSender* sender = m_CollectableSender.Get();
    if (!sender) {
        // The earning is stored already; the number shows it at once and the caller goes on.
        engine::Log::Error("Collectable sender wasn't setup!");
        catchUp();
        if (onEnd) onEnd();
        return;
    }
    m_Landed = 0;
    // The wallet may be gone when the flight ends, hence the handle. onEnd is called outside that
    // check, so the caller still continues, and after catchUp, so it finds the number complete.
    engine::Handle<CollectableWallet> self(this);
    sender->Send(start, amount, m_TargetTransform.Get(), [self, onEnd = std::move(onEnd)] {
        // Pictures abandoned by a replacing send never land: the end of a flight shows everything.
        if (CollectableWallet* wallet = self.Get()) wallet->catchUp();
        if (onEnd) onEnd();
    });
}

// The earning is stored before any picture starts, so the balance does not depend on a landing.
void CollectableWallet::AddWithAnimation(int amount, engine::ui::RectTransform* start, std::function<void()> onEnd) {
    if (!Earn(amount)) {
        // Nothing to pay is still an ending: the caller's flow must go on.
        if (onEnd) onEnd();
        return;
    }
    ShowWithAnimation(amount, start, std::move(onEnd));
}

void CollectableWallet::catchUp() { setUnshown(0); }

// On success the amount has already been taken when this returns true, so callers must not
// subtract it again. Removing exactly the whole balance is allowed, as a rest of 0 passes.
bool CollectableWallet::CanRemove(int amount) {
    const long long rest = static_cast<long long>(Amount()) - amount;
    if (rest < 0) {
        // A shake cut short leaves the number off its place, so it is put back before the next one
        // starts; otherwise quick refusals would make it drift. Without a rect only the shake is
        // skipped, and the answer is still false.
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
    setAmount(saturated(rest));
    return true;
}

void CollectableWallet::punchAmount() {
    const auto& data = CollectableAnimationData::Current().WalletAnimationData().AmountAnimation;
    engine::ui::RectTransform* rect = m_AmountRect.Get();
    punch(m_PunchingAmount, rect ? rect->GetNode() : nullptr, data.Scale, data.Time, data.Vibration);
}

void CollectableWallet::punchIcon() {
    const auto& icon = CollectableAnimationData::Current().WalletAnimationData().IconAnimation;
    engine::ui::RectTransform* target = m_TargetTransform.Get();
    punch(m_PunchingIcon, target ? target->GetNode() : nullptr, icon.Scale, icon.Time, icon.Vibration);
}

// Each caller passes its own handle, so a punch of the number does not cut off one of the icon.
void CollectableWallet::punch(engine::TweenHandle& running, engine::Node* node, const glm::vec3& scale, float time,
                              int vibration) {
    running.Kill();
    if (!node) return;
    // Always from the rest scale, so quick repeats never grow the number.
    node->SetLocalScale(glm::vec3(1.f));
    running = engine::Tweens::PunchScale(node, scale, time, vibration, 1.f);
}

// The text can stay the same although the number changed: 12340 and 12341 both read 12.34k.
void CollectableWallet::updateText(int shown) {
    if (engine::ui::Text* label = m_AmountDisplay.Get()) label->SetText(NumberFormatter::GetFormatedNumber(shown));
}

void CollectableWallet::show() {
    engine::Node* visual = m_Visual.Get();
    if (visual && !visual->ActiveInHierarchy()) visual->SetActive(true);
}

// Switches off only the Visual child. The wallet's own node stays active, so it remains subscribed
// to the events that show it again.
void CollectableWallet::hide() {
    if (engine::Node* visual = m_Visual.Get()) visual->SetActive(false);
}

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::CollectableWallet)
