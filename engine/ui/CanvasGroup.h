#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine::ui {

// Fades and gates a whole subtree: alpha multiplies down the tree, interactable switches the
// buttons and sliders below it, blocksRaycasts lets pointer presses fall through when false.
class CanvasGroup : public Component {
    TT_TYPE(CanvasGroup)
public:
    void Serialize(Archive& a) override;

    float Alpha() const { return m_Alpha; }
    void SetAlpha(float a) { m_Alpha = a; }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool v) { m_Interactable = v; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool v) { m_BlocksRaycasts = v; }
    // Stops the walk up: parent groups above this one have no say.
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { m_IgnoreParentGroups = v; }

    // Effective values for a node from the enabled groups on it and above it.
    static float AlphaAt(const Node* node);
    static bool InteractableAt(const Node* node);
    static bool BlocksRaycastsAt(const Node* node);

private:
    float m_Alpha = 1.f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace engine::ui
