/*
 * Animates the settings panel by scaling its body, in place of the base's own opening and closing.
 * ButtonBlock is both the backdrop and the sign that the panel is fully open: it is switched off
 * when either animation starts and on when the opening ends. Both animations share m_Animation, so
 * starting one cancels the other. Without a body the end steps run at once, so onOpen and onClose
 * still fire.
 */
#include "game/ui/Popup_Settings.h"

#include "engine/tween/NodeTweens.h"
#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"

namespace SDK::Ui::Settings {

using Extensions::ButtonExtension;
using Extensions::FindingChildExtension;

void Popup_Settings::setRefs() {
    PopupBase::setRefs();
    m_Popup.Reset(FindingChildExtension::FindDeepChild<engine::ui::RectTransform>(GetNode(), "Popup"));
    m_ButtonBlock.Reset(FindingChildExtension::FindDeepChild<engine::Node>(GetNode(), "ButtonBlock"));
    // The same child is fetched twice: as a node to switch on and off, and as a button to receive
    // taps.
    m_BackdropButton.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(GetNode(), "ButtonBlock"));
    m_CloseButton.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(GetNode(), "ButtonClose"));
}

void Popup_Settings::Awake() {
    ButtonExtension::Set(m_BackdropButton.Get(), this, &Popup_Settings::closeByTap);
    ButtonExtension::Set(m_CloseButton.Get(), this, &Popup_Settings::closeByTap);
}

void Popup_Settings::closeByTap() {
    // Only a panel that has finished opening closes; a tap during its animation is ignored, as
    // the settings button ignores one.
    engine::Node* block = m_ButtonBlock.Get();
    if (block && !block->ActiveSelf()) return;
    Close(false);
}

void Popup_Settings::Open() {
    if (GetNode()->ActiveInHierarchy()) return;
    // PopupBase::Open is not called here, so alpha and input have to be set by hand.
    if (engine::ui::CanvasGroup* group = CanvasGroup()) {
        group->SetAlpha(1.f);
        group->SetInteractable(true);
    }
    if (engine::Node* block = m_ButtonBlock.Get()) block->SetActive(false);
    GetNode()->SetActive(true);
    engine::ui::RectTransform* body = m_Popup.Get();
    if (!body) {
        onEndOpeningAnimation();
        return;
    }
    engine::Node* node = body->GetNode();
    // A newer animation replaces one still running; only the newer one reports its end.
    m_Animation.Kill(false);
    // The body grows from nothing to full width at 0.23 of its height in 0.1 s, then to full
    // height in 0.25 s, 0.35 s in all.
    node->SetLocalScale(glm::vec3(0.f));
    engine::Handle<Popup_Settings> self(this);
    m_Animation = engine::Tweens::Sequence(node);
    m_Animation.Append(engine::Tweens::Scale(node, {1.f, k_SquashedHeight, 1.f}, k_WidenTime));
    m_Animation.Append(engine::Tweens::ScaleY(node, 1.f, k_StretchTime));
    m_Animation.OnComplete([self] {
        if (self) self->onEndOpeningAnimation();
    });
}

void Popup_Settings::onEndOpeningAnimation() {
    // Listeners run before the backdrop is switched on, so one that checks ButtonBlock still finds
    // it off.
    onOpen.Invoke();
    if (engine::Node* block = m_ButtonBlock.Get()) block->SetActive(true);
}

void Popup_Settings::Close(bool) {
    // Switched off first, so a second tap during the closing is turned away by closeByTap instead
    // of restarting the animation.
    if (engine::Node* block = m_ButtonBlock.Get()) block->SetActive(false);
    engine::ui::RectTransform* body = m_Popup.Get();
    if (!body) {
        onEndClosingAnimation();
        return;
    }
    engine::Node* node = body->GetNode();
    // An opening cut short here does not invoke onOpen, and the closing carries on from the scale
    // the body has reached.
    m_Animation.Kill(false);
    engine::Handle<Popup_Settings> self(this);
    m_Animation = engine::Tweens::Sequence(node);
    m_Animation.Append(engine::Tweens::ScaleY(node, k_SquashedHeight, k_StretchTime));
    m_Animation.Append(engine::Tweens::Scale(node, glm::vec3(0.f), k_WidenTime));
    m_Animation.OnComplete([self] {
        if (self) self->onEndClosingAnimation();
    });
}

void Popup_Settings::onEndClosingAnimation() {
    onClose.Invoke();
    GetNode()->SetActive(false);
}

}  // namespace SDK::Ui::Settings

TT_REGISTER_COMPONENT(SDK::Ui::Settings::Popup_Settings)
