#include "game/ui/PopupManager.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/TypeExtension.h"
#include "game/ui/Popup_LevelStart.h"

namespace SDK::Ui {

void PopupManager::setRefs() {
    m_Popups.clear();
    for (PopupBase* popup : GetNode()->GetComponentsInChildren<PopupBase>(true)) m_Popups.emplace_back(popup);
}

void PopupManager::OnEnable() {
    GameManager::onGameReset.Add(this, &PopupManager::onGameReset);
    GameManager::onLevelLoaded.Add(this, &PopupManager::onLevelLoaded);
}

void PopupManager::OnDisable() {
    Singleton::OnDisable();
    GameManager::onGameReset.Remove(this, &PopupManager::onGameReset);
    GameManager::onLevelLoaded.Remove(this, &PopupManager::onLevelLoaded);
}

PopupBase* PopupManager::getPopup(const std::type_info& type) {
    for (auto& handle : m_Popups) {
        PopupBase* popup = handle.Get();
        if (popup && typeid(*popup) == type) return popup;
    }
    engine::Log::Error("There isn't {0}!", Extensions::TypeExtension::QualifiedName(type));
    return nullptr;
}

void PopupManager::onGameReset() {
    for (auto& handle : m_Popups)
        if (PopupBase* popup = handle.Get()) popup->Close(true);
}

void PopupManager::onLevelLoaded(int level) { Open<StartLogic::Popup_LevelStart>(); }

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::PopupManager)
