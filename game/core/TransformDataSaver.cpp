/*
 * Save records a node's parent and pose, and Restore puts both back; each does nothing once the
 * node is gone. Restore uses the space chosen at the last Save.
 */
#include "game/core/TransformDataSaver.h"

namespace SDK::Utilities {

void TransformDataSaver::Save(bool saveLocal) {
    engine::Node* node = m_TargetTransform.Get();
    if (!node) return;
    m_Parent.Reset(node->Parent());
    m_SaveLocal = saveLocal;
    m_Position = saveLocal ? node->LocalPosition() : node->Position();
    m_Rotation = saveLocal ? node->LocalRotation() : node->Rotation();
}

void TransformDataSaver::Restore() {
    engine::Node* node = m_TargetTransform.Get();
    if (!node) return;
    // The parent goes first, since a local pose only has its saved meaning under the saved parent.
    node->SetParent(m_Parent.Get(), true);
    if (m_SaveLocal) node->SetLocalPositionAndRotation(m_Position, m_Rotation);
    else node->SetPositionAndRotation(m_Position, m_Rotation);
}

}  // namespace SDK::Utilities
