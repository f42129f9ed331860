/*
 * Listens for added levels while enabled and moves the player camera's node to the level's pose.
 * The event belongs to the LevelManager class, not to this component, so the Add in OnEnable needs
 * its matching Remove in OnDisable.
 */
#include "game/core/CameraManager.h"

#include "engine/core/MathUtil.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/LevelManager.h"

using SDK::Extensions::FindingChildExtension;

void CameraManager::setRefs() {
    m_MainCamera.Reset(FindingChildExtension::FindDeepChild<engine::Node>(GetNode(), "Main Camera"));
    m_PlayerCamera.Reset(FindingChildExtension::FindDeepChild<VirtualCamera>(GetNode(), "PlayerCamera"));
}

void CameraManager::OnEnable() { LevelManager::onLevelAdded.Add(this, &CameraManager::onLevelAdded); }

void CameraManager::OnDisable() {
    Singleton::OnDisable();
    LevelManager::onLevelAdded.Remove(this, &CameraManager::onLevelAdded);
}

void CameraManager::onLevelAdded(Level* level) {
    VirtualCamera* rig = m_PlayerCamera.Get();
    // Without a level or a rig the camera stays where it is.
    if (!level || !rig) return;
    const CameraData& pose = level->CameraData;
    rig->GetNode()->SetPositionAndRotation(pose.Position, engine::math::EulerToQuat(pose.Rotation));
}

TT_REGISTER_COMPONENT(CameraManager)
