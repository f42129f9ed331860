/*
 * Copies this node's world position and rotation to the output node, on enabling and then in every
 * LateUpdate.
 */
#include "game/core/VirtualCamera.h"

#include "engine/content/Archive.h"
#include "engine/core/Node.h"

void VirtualCamera::Serialize(engine::Archive& a) { a("m_Output", m_Output); }

void VirtualCamera::OnEnable() { Apply(); }

void VirtualCamera::LateUpdate() { Apply(); }

void VirtualCamera::Apply() {
    engine::Node* output = m_Output.Get();
    // Without an output the rig simply does nothing.
    if (!output) return;
    output->SetPositionAndRotation(GetNode()->Position(), GetNode()->Rotation());
}

TT_REGISTER_COMPONENT(VirtualCamera)
