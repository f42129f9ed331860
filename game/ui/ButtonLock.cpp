/*
 * Shows a lock whose hint label flies from its resting place to a target point, pauses, punches
 * and disappears. Awake records the resting place, and both OnEnable and PlayHintAnimation put the
 * label back there, so an interrupted flight does not shift the next one. The hint's own active
 * state serves as the "already playing" flag.
 */
#include "game/ui/ButtonLock.h"

#include "engine/content/Archive.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/StringExtension.h"

namespace SDK::Ui::StartLogic {

void ButtonLock::Serialize(engine::Archive& a) { a("LockedColor", m_LockedColor); }

void ButtonLock::setRefs() {
    m_Hint.Reset(GetNode()->GetComponentInChildren<engine::ui::Text>(true));
    m_MovingPoint.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::RectTransform>(GetNode(), "MovingPoint"));
}

void ButtonLock::Awake() {
    if (engine::ui::Text* hint = m_Hint.Get())
        if (auto* rect = hint->GetComponent<engine::ui::RectTransform>()) m_StartPosition = rect->AnchoredPosition();
}

void ButtonLock::OnEnable() {
    engine::ui::Text* hint = m_Hint.Get();
    if (!hint) return;
    if (auto* rect = hint->GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition(m_StartPosition);
    hint->GetNode()->SetActive(false);
}

// The scale-in and the flight sequence are started separately, so the hint node's tweens are
// killed as well as the stored sequence. A hint cut off here is put back and hidden by the next
// OnEnable.
void ButtonLock::OnDisable() {
    m_AnimationTween.Kill(false);
    if (engine::ui::Text* hint = m_Hint.Get()) {
        if (auto* rect = hint->GetComponent<engine::ui::RectTransform>()) engine::Tweens::Kill(rect);
        engine::Tweens::Kill(hint->GetNode());
    }
}

// An openLevel of 5 gives "Level 5 needed!".
void ButtonLock::Show(int openLevel) {
    GetNode()->SetActive(true);
    if (engine::ui::Text* hint = m_Hint.Get()) hint->SetText(Extensions::StringExtension::Formatted(k_HintFormat, openLevel));
}

void ButtonLock::Hide() { GetNode()->SetActive(false); }

void ButtonLock::PlayHintAnimation() {
    engine::ui::Text* hint = m_Hint.Get();
    // Taps are ignored while the hint is still on screen, so it is not restarted mid-flight.
    if (!hint || hint->GetNode()->ActiveInHierarchy()) return;
    auto* rect = hint->GetComponent<engine::ui::RectTransform>();
    engine::Node* node = hint->GetNode();
    if (rect) rect->SetAnchoredPosition(m_StartPosition);
    node->SetLocalScale({0.5f, 0.5f, 0.f});
    node->SetActive(true);
    // Runs beside the sequence below: the hint reaches full size halfway through its 1 s flight.
    engine::Tweens::Scale(node, glm::vec3(1.f), 0.5f);
    // Without a moving point the hint stays at its resting place and still goes through the pause
    // and the punch.
    const glm::vec2 target = m_MovingPoint ? m_MovingPoint->AnchoredPosition() : m_StartPosition;
    engine::Handle<engine::Node> hintNode(node);
    m_AnimationTween = engine::Tweens::Sequence(node);
    if (rect) m_AnimationTween.Append(engine::ui::UiTweens::TweenAnchoredPosition(rect, target, 1.f, false));
    m_AnimationTween.AppendInterval(1.f);
    m_AnimationTween.Append(engine::Tweens::PunchScale(node, {0.1f, 0.1f, 0.f}, 0.25f, 10, 1.f));
    // Reached after 1 s of flight, 1 s of pause and 0.25 s of punch, 2.25 s in total when the
    // label has a rect.
    m_AnimationTween.OnComplete([hintNode] {
        if (hintNode) hintNode->SetActive(false);
    });
}

}  // namespace SDK::Ui::StartLogic

TT_REGISTER_COMPONENT(SDK::Ui::StartLogic::ButtonLock)
