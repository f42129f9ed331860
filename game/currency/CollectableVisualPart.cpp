/*
 * Flies one picture along a single tween sequence: burst, settle, pause, flight to the target,
 * bounce, shrink to nothing. Initialize has to come before MoveTo, because the burst is measured
 * from wherever the picture stands. Positions are compared in screen space, so start, target and
 * picture may sit under different parents. The value reaches the wallet in the middle of the
 * sequence, at landing, while onEndSending is raised only after the closing shrink.
 */
#include "game/currency/CollectableVisualPart.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Random.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/currency/CollectableAnimationData.h"
#include "game/currency/CollectableWallet.h"

namespace SDK {

namespace {

using engine::ui::RectTransform;

// A UI node's place in the world is its pivot on screen.
glm::vec2 screenPoint(const RectTransform* rect) { return glm::vec2(rect->LocalToScreen() * glm::vec3(0.f, 0.f, 1.f)); }

// Moves the anchored position so that the pivot lands on `screen`, whatever the anchors.
void placeAt(RectTransform* rect, glm::vec2 screen) {
    // The w of 0 makes the screen difference a direction, so the parent's translation drops out
    // and only its rotation and scale are undone. Under a parent drawn at scale 2, a gap of 100
    // screen units becomes 50 anchored units. The parent's matrix must be invertible.
    engine::ui::UiRect parentRect;
    glm::mat3 parentToScreen;
    RectTransform::LayoutOf(rect->GetNode()->Parent(), parentRect, parentToScreen);
    glm::vec2 delta = glm::vec2(glm::inverse(parentToScreen) * glm::vec3(screen - screenPoint(rect), 0.f));
    rect->SetAnchoredPosition(rect->AnchoredPosition() + delta);
}

}  // namespace

// The parent held at this moment is the one endFlight returns to, so this must run while the
// picture rests there.
void CollectableVisualPart::setRefs() {
    m_OwnRect.Reset(GetComponent<RectTransform>());
    m_Parent.Reset(GetNode()->Parent());
}

// The scale tweens started from MoveTo's callbacks live outside m_Animation, so the node and rect
// tweens are killed as well. The scale is reset because a finished flight leaves it at zero.
void CollectableVisualPart::Initialize(RectTransform* startTransform) {
    m_Animation.Kill();
    engine::Node* node = GetNode();
    engine::Tweens::Kill(m_OwnRect.Get());
    engine::Tweens::Kill(node);
    if (RectTransform* rect = m_OwnRect.Get(); rect && startTransform) placeAt(rect, screenPoint(startTransform));
    node->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    node->SetLocalScale(glm::vec3(1.f));
}

void CollectableVisualPart::MoveTo(RectTransform* target, CollectableWallet* wallet, int value) {
    engine::Node* node = GetNode();
    node->SetActive(true);
    m_Animation.Kill();
    RectTransform* rect = m_OwnRect.Get();
    if (!rect || !target) {
        engine::Log::Error("A collectable picture without a RectTransform or target cannot fly.");
        return;
    }

    const auto& data = CollectableAnimationData::Current().SendingAnimationData();
    const auto first = data.FirstStage();
    const auto second = data.SecondStage();
    const auto third = data.ThirdStage();
    const auto final = data.FinalStage();

    // A random point of the burst ring around the start, lifted by the first stage's offset.
    const float angle = glm::radians(engine::Random::Range(0.f, 360.f));
    // RadiusThickness is the share of the radius that the ring covers: radius 100 and thickness
    // 0.3 give distances from 70 to 100.
    const float distance = engine::Random::Range(data.Radius() * (1.f - data.RadiusThickness), data.Radius());
    const glm::vec2 burst(distance * std::cos(angle) + first.Offset.x, distance * std::sin(angle) + first.Offset.y);
    const float pause = engine::Random::Range(data.RandomRange().Min, data.RandomRange().Max);
    // Read once, so a target that moves during the flight is not followed.
    const glm::vec2 landing = screenPoint(target);

    // The callbacks run later, when any of these objects may be gone, so they hold handles and
    // check them.
    engine::Handle<engine::Node> nodeHandle(node);
    engine::Handle<RectTransform> rectHandle(rect);
    engine::Handle<CollectableWallet> walletHandle(wallet);
    engine::Handle<CollectableVisualPart> self(this);

    engine::SequenceHandle sequence = engine::Tweens::Sequence(this);
    // Started from a callback so that the scaling runs beside the burst move instead of delaying
    // it.
    sequence.AppendCallback([nodeHandle, first] {
        if (engine::Node* n = nodeHandle.Get())
            engine::Tweens::Scale(n, glm::vec3(first.ScaleFactor, first.ScaleFactor, 0.f), first.Time).SetEase(first.ScaleEase);
    });
    sequence.Append(engine::ui::UiTweens::TweenAnchoredPosition(rect, burst, first.Time).SetRelative().SetEase(first.MoveEase));
    sequence.Append(engine::Tweens::Scale(node, glm::vec3(second.ScaleFactor, second.ScaleFactor, 0.f), second.Time));
    // Sits ahead of the pause, so this scaling begins while the picture still waits.
    sequence.AppendCallback([nodeHandle, third] {
        if (engine::Node* n = nodeHandle.Get())
            engine::Tweens::Scale(n, glm::vec3(third.ScaleFactor, third.ScaleFactor, 0.f), third.Time).SetEase(third.Ease);
    });
    sequence.AppendInterval(pause);
    // Tweens the screen point and converts it back on each step, since the target may have another
    // parent and other anchors.
    sequence.Append(engine::Tweens::To([rectHandle] { return rectHandle ? screenPoint(rectHandle.Get()) : glm::vec2(0.f); },
                                       [rectHandle](const glm::vec2& p) {
                                           if (RectTransform* r = rectHandle.Get()) placeAt(r, p);
                                       },
                                       landing, third.Time, rect)
                        .SetEase(third.Ease));
    // Placed before the bounce, so the number changes on arrival. ShowArrived leaves the stored
    // balance alone.
    sequence.AppendCallback([walletHandle, value] {
        if (CollectableWallet* w = walletHandle.Get()) w->ShowArrived(value, false);
    });
    sequence.Append(engine::Tweens::PunchScale(node, glm::vec3(final.PunchScaleFactor), final.PunchTime, 10, 1.f));
    sequence.Append(engine::Tweens::Scale(node, glm::vec3(0.f), final.ScaleTime));
    // The whole timeline runs along the settle ease; the two separate scale tweens keep real time.
    sequence.SetEase(second.ScaleEase);
    sequence.OnComplete([self] {
        if (CollectableVisualPart* part = self.Get()) part->endFlight();
    });
    m_Animation = sequence;
}

// Listeners run first, while the picture is still active and under its flight parent. The pivot's
// screen point is taken before the parent changes and restored afterwards, so the switch does not
// shift it.
void CollectableVisualPart::endFlight() {
    onEndSending.Invoke();
    engine::Node* node = GetNode();
    if (engine::Node* parent = m_Parent.Get(); parent && node->Parent() != parent) {
        RectTransform* rect = m_OwnRect.Get();
        const glm::vec2 point = rect ? screenPoint(rect) : glm::vec2(0.f);
        node->SetParent(parent, true);
        if (rect) placeAt(rect, point);
    }
    node->SetActive(false);
}

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::CollectableVisualPart)
