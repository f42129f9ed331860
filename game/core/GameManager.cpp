#include "game/core/GameManager.h"

#include "game/core/StartPreparation.h"

#include "engine/prefs/PreferenceBatch.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/GameTransition.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelFailed.h"
#include "game/ui/Popup_LevelWin.h"

namespace SDK {

void GameManager::OnAwakeEvent() {
    Ui::GameTransition::Instance()->MakeBlack();
    if (!m_LevelSaver) m_LevelSaver = std::make_unique<LevelSaver>();
}

void GameManager::StartGame() {
    ++m_ResetCount;
    onGameReset.Invoke();
    StartRoutine(startupRoutine());
}

engine::Routine GameManager::startupRoutine() {
    co_await engine::WaitFrames{1};
    // The screen is still black: what the first level would build all at once is built a piece a frame.
    while (StartPreparation::RunOne()) co_await engine::WaitFrames{1};
    announceLevel();
    Ui::GameTransition::Instance()->DoStartTransition();
}

void GameManager::LoadLevel() {
    engine::Handle<GameManager> self(this);
    Ui::GameTransition::Instance()->DoTransition([self] {
        // The reset runs under the fully black screen; the fade-out starts right after.
        if (self && self->IsActiveAndEnabled()) self->StartRoutine(self->loadRoutine());
    });
}

engine::Routine GameManager::loadRoutine() {
    ++m_ResetCount;
    onGameReset.Invoke();
    co_await engine::WaitFrames{1};
    announceLevel();
}

void GameManager::announceLevel() {
    if (!onLevelLoaded.HasSubscribers()) return;
    if (!m_LevelSaver) m_LevelSaver = std::make_unique<LevelSaver>();
    onLevelLoaded.Invoke(m_LevelSaver->LoadLevel());
}

void GameManager::NextLevel() {
    if (!m_LevelSaver) m_LevelSaver = std::make_unique<LevelSaver>();
    m_LevelSaver->AddLevelAndSave();
    LoadLevel();
}

void GameManager::PreviousLevel() {
    if (!m_LevelSaver) m_LevelSaver = std::make_unique<LevelSaver>();
    m_LevelSaver->RemoveLevelAndSave();
    LoadLevel();
}

void GameManager::StartLevel() {
    SkipStartMenu = false;
    onLevelStarted.Invoke();
}

void GameManager::LevelDecided() { onLevelDecided.Invoke(); }

void GameManager::LevelCompleted() {
    // The win marker, the win's coins (stored by the popup as it opens) and the next level number
    // reach the disk together or not at all.
    engine::PreferenceBatch win;
    engine::Prefs::SetInt("FirstOpeningAfterCompletion", 1);
    onLevelCompleted.Invoke();
    // The popup is enabled inside this call, so its title still shows the number just won.
    if (auto* popup = Ui::PopupManager::Instance()->GetPopup<Ui::Popup_LevelWin>()) popup->Open();
    if (!m_LevelSaver) m_LevelSaver = std::make_unique<LevelSaver>();
    m_LevelSaver->AddLevelAndSave();
}

void GameManager::LevelFailed(std::string reason) {
    m_FailReason = std::move(reason);
    if (auto* popup = Ui::PopupManager::Instance()->GetPopup<Ui::Popup_LevelFailed>()) popup->Open();
    onLevelFailed.Invoke();
}

void GameManager::LevelContinued() { onLevelContinued.Invoke(); }

int GameManager::CurrentLevel() {
    if (m_LevelSaver) return m_LevelSaver->CurrentLevel();
    m_LevelSaver = std::make_unique<LevelSaver>();
    return m_LevelSaver->LoadLevel();
}

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::GameManager)
