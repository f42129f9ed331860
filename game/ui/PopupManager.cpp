/*
 * Opens and closes the popups under its node in answer to game events, and keeps a flag that tells
 * whether play may be paused. The flag rises when a level starts and falls when it is decided,
 * ended or reset. The back key goes to the topmost open popup and leads to pause only when none is
 * open.
 */
#include "game/ui/PopupManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "game/core/GameManager.h"
#include "game/core/TypeExtension.h"
#include "game/ui/Popup_LevelStart.h"
#include "game/ui/Popup_Pause.h"

namespace SDK::Ui {

void PopupManager::setRefs() {
    m_Popups.clear();
    for (PopupBase* popup : GetNode()->GetComponentsInChildren<PopupBase>(true)) m_Popups.emplace_back(popup);
}

// The events are static members of GameManager, not tied to this object's life, so each Add here
// needs its matching Remove in OnDisable.
void PopupManager::OnEnable() {
    GameManager::onGameReset.Add(this, &PopupManager::onGameReset);
    GameManager::onLevelLoaded.Add(this, &PopupManager::onLevelLoaded);
    GameManager::onLevelStarted.Add(this, &PopupManager::onLevelStarted);
    GameManager::onLevelDecided.Add(this, &PopupManager::onLevelDecided);
    GameManager::onLevelCompleted.Add(this, &PopupManager::onLevelEnded);
    GameManager::onLevelFailed.Add(this, &PopupManager::onLevelEnded);
}

void PopupManager::OnDisable() {
    Singleton::OnDisable();
    GameManager::onGameReset.Remove(this, &PopupManager::onGameReset);
    GameManager::onLevelLoaded.Remove(this, &PopupManager::onLevelLoaded);
    GameManager::onLevelStarted.Remove(this, &PopupManager::onLevelStarted);
    GameManager::onLevelDecided.Remove(this, &PopupManager::onLevelDecided);
    GameManager::onLevelCompleted.Remove(this, &PopupManager::onLevelEnded);
    GameManager::onLevelFailed.Remove(this, &PopupManager::onLevelEnded);
}

void PopupManager::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBackKey();
}

// Searches from the end of the hierarchy order, so of two open popups the later one is returned.
PopupBase* PopupManager::TopPopup() const {
    for (auto it = m_Popups.rbegin(); it != m_Popups.rend(); ++it)
        if (PopupBase* popup = it->Get(); popup && popup->GetNode()->ActiveInHierarchy()) return popup;
    return nullptr;
}

PopupBase* PopupManager::pausePopup() const {
    // The cast also accepts subclasses of the pause popup, unlike the exact type match in
    // getPopup.
    for (const auto& handle : m_Popups)
        if (auto* popup = dynamic_cast<Popup_Pause*>(handle.Get())) return popup;
    return nullptr;
}

bool PopupManager::OpenPause() {
    PopupBase* pause = pausePopup();
    // An open pause popup also counts as the top popup, so a second call returns false.
    if (!m_IsInPlay || !pause || TopPopup()) return false;
    pause->Open();
    return true;
}

void PopupManager::OnBackKey() {
    if (PopupBase* top = TopPopup()) {
        // The key counts as used whatever the popup answers, so pause never opens over another
        // popup.
        top->OnBackKey();
        return;
    }
    OpenPause();
}

void PopupManager::onLevelStarted() { m_IsInPlay = true; }

// A decided level cannot be paused: a restart from there would throw away a win already earned.
void PopupManager::onLevelDecided() { m_IsInPlay = false; }

void PopupManager::onLevelEnded() {
    m_IsInPlay = false;
    // The instant close skips the fade, so the pause popup is hidden before this handler returns.
    if (PopupBase* pause = pausePopup()) pause->Close(true);
}

PopupBase* PopupManager::getPopup(const std::type_info& type) {
    for (auto& handle : m_Popups) {
        PopupBase* popup = handle.Get();
        // The null test must come first, because typeid reads the object's run-time type. The
        // exact match is what makes the static_cast in GetPopup valid.
        if (popup && typeid(*popup) == type) return popup;
    }
    engine::Log::Error("There isn't {0}!", Extensions::TypeExtension::QualifiedName(type));
    return nullptr;
}

void PopupManager::onGameReset() {
    m_IsInPlay = false;
    // Close returns at once for an inactive popup, so the loop need not check which ones are open.
    for (auto& handle : m_Popups)
        if (PopupBase* popup = handle.Get()) popup->Close(true);
}

void PopupManager::onLevelLoaded(int level) { Open<StartLogic::Popup_LevelStart>(); }

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::PopupManager)
