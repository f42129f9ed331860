#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/core/Level.h"
#include "game/core/Singleton.h"
#include "game/core/VirtualCamera.h"

// Places the player camera at the pose of each newly activated level.
class CameraManager : public SDK::Patterns::Singleton<CameraManager> {
    TT_TYPE(CameraManager)
public:
    // Finds "Main Camera" and "PlayerCamera" among the descendants.
    void setRefs() override;
    void OnEnable() override;

    // The camera the drag controller casts its rays from.
    engine::Camera* MainCamera() const { return m_MainCamera ? m_MainCamera->GetComponent<engine::Camera>() : nullptr; }
    engine::Node* MainCameraNode() const { return m_MainCamera.Get(); }
    VirtualCamera* PlayerCamera() const { return m_PlayerCamera.Get(); }

protected:
    void OnDisable() override;

private:
    void onLevelAdded(Level* level);

    engine::Handle<engine::Node> m_MainCamera;
    engine::Handle<VirtualCamera> m_PlayerCamera;
};
