#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

// A camera rig: the camera node it drives takes this node's world pose every frame.
class VirtualCamera : public engine::Behaviour {
    TT_TYPE(VirtualCamera)
public:
    void Serialize(engine::Archive& a) override;
    void OnEnable() override;
    void LateUpdate() override;

    engine::Node* Output() const { return m_Output.Get(); }
    void SetOutput(engine::Node* output) { m_Output.Reset(output); }
    // Copies the pose at once (it happens by itself at the end of every frame).
    void Apply();

private:
    engine::Handle<engine::Node> m_Output;
};
