/*
 * Drives a pointer picture from raw input each frame: keys switch the image on and off, its
 * anchored position follows the mouse, and left-button edges tween its scale. setRefs finds the
 * image and the canvas, and Awake retries the canvas alone. The keys toggle the image component,
 * not the node, so Update keeps running while the picture is hidden and can still react to the key
 * that shows it.
 */
#include "game/presentation/CreativeHand.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FindingChildExtension.h"

namespace SDK::Utilities {

void CreativeHand::setRefs() {
    m_Image.Reset(GetNode()->GetComponent<engine::ui::Image>());
    findCanvas();
}

// The canvas may sit outside the hand's own prefab, so it is looked for again once in the scene.
void CreativeHand::Awake() {
    if (!m_Canvas) findCanvas();
    if (!m_Image) engine::Log::Warning("CreativeHand {0} has no image", GetNode()->Name());
}

// Searches this node's own root first, then the scene's roots in order, stopping at the first
// match. With no match the handle becomes null and Update falls back to a scale of 1.
void CreativeHand::findCanvas() {
    engine::Node* root = GetNode()->Root();
    engine::Node* canvasNode = root->Name() == k_CanvasName ? root : SDK::Extensions::FindingChildExtension::FindDeepChild(root, k_CanvasName);
    if (!canvasNode) {
        if (engine::Scene* scene = GetNode()->GetScene())
            for (const auto& top : scene->Roots()) {
                canvasNode = top->Name() == k_CanvasName ? top.get() : SDK::Extensions::FindingChildExtension::FindDeepChild(top.get(), k_CanvasName);
                if (canvasNode) break;
            }
    }
    m_Canvas.Reset(canvasNode ? canvasNode->GetComponent<engine::ui::Canvas>() : nullptr);
}

bool CreativeHand::IsShown() const { return m_Image && m_Image->Enabled(); }

void CreativeHand::Update() {
    engine::ui::Image* image = m_Image.Get();
    if (!image) return;
    engine::Node* node = image->GetNode();
    // Show first, hide second: both in one frame leaves the hand hidden.
    if (engine::Input::GetKeyDown(engine::Key::S)) image->SetEnabled(true);
    if (engine::Input::GetKeyDown(engine::Key::D)) image->SetEnabled(false);

    const glm::vec3 mouse = engine::Input::MousePosition();
    // Converts mouse pixels to canvas units: at scale 2 a mouse at (400, 300) puts the hand at
    // (200, 150). A scale of zero or less counts as 1, so the division stays finite.
    const float scale = m_Canvas ? m_Canvas->ScaleFactor() : 1.f;
    if (auto* rect = node->GetComponent<engine::ui::RectTransform>())
        rect->SetAnchoredPosition(glm::vec2(mouse.x, mouse.y) / (scale > 0.f ? scale : 1.f));

    // The old tween is killed first, so a quick click does not leave two tweens pulling the scale
    // in different directions.
    if (engine::Input::GetMouseButtonDown(0) && image->Enabled()) {
        engine::Tweens::Kill(node);
        engine::Tweens::Scale(node, k_PressedScale, k_ScaleTime);
    }
    if (engine::Input::GetMouseButtonUp(0) && image->Enabled()) {
        engine::Tweens::Kill(node);
        engine::Tweens::Scale(node, 1.f, k_ScaleTime);
    }
    if (engine::Input::GetKeyDown(engine::Key::V)) {
        engine::Tweens::Kill(node);
        node->SetLocalScale(glm::vec3(1.f));
    }
}

}  // namespace SDK::Utilities

TT_REGISTER_COMPONENT(SDK::Utilities::CreativeHand)
