#include "game/matching/Entity.h"

#include "game/core/GameManager.h"

namespace GameplayLogic::Matching {

void Entity::OnEnable() {
    m_IsHidden = false;
    SDK::GameManager::onGameReset.Add(this, &Entity::Hide);
}

void Entity::OnDisable() {
    // Leaving play by any route (parent deactivated, level unloaded) still tells the holder once.
    if (!m_IsHidden) disableAndIvokeOnHidden();
    m_IsHidden = true;
    SDK::GameManager::onGameReset.Remove(this, &Entity::Hide);
}

void Entity::Show() {
    engine::Node* node = GetNode();
    if (!node) return;
    if (engine::Node* parent = node->Parent()) parent->SetActive(true);
    node->SetActive(true);
}

void Entity::Hide() {
    if (!m_IsHidden) disableAndIvokeOnHidden();
}

void Entity::disableAndIvokeOnHidden() {
    onHidden.Invoke();
    if (engine::Node* node = GetNode()) node->SetActive(false);
}

}  // namespace GameplayLogic::Matching
