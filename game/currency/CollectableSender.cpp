/*
 * Shows a sent amount as a limited number of flying pictures and tells the caller when they have
 * landed. Send checks the request and starts launch(), a routine that sends the pictures off one
 * after another, each with its share of the amount and the wallet set by Initialize. Every picture
 * reports its end to handleEndSending, which counts down m_Count and runs the caller's callback at
 * zero. The pictures are reused from send to send, so setRefs must have gathered them beforehand.
 */
#include "game/currency/CollectableSender.h"

#include <algorithm>

#include "engine/content/ContentReport.h"
#include "engine/content/Instantiator.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/core/FindingChildExtension.h"
#include "game/currency/CollectableAnimationData.h"
#include "game/currency/CollectableVisualPart.h"
#include "game/currency/CollectableWallet.h"

namespace SDK {

namespace {

using engine::ui::RectTransform;

// Re-parents a UI node and moves its anchored position so that it stays where it was on screen.
void reparentKeepingPlace(engine::Node* node, engine::Node* parent) {
    auto* rect = node->GetComponent<RectTransform>();
    // Without a RectTransform there is no anchored position to correct, so keeping the world pose
    // has to do.
    if (!rect) {
        node->SetParent(parent, true);
        return;
    }
    // The third component of 1 makes this a point, so the matrix's translation counts: the result
    // is the rect's origin on screen.
    const glm::vec2 before = glm::vec2(rect->LocalToScreen() * glm::vec3(0.f, 0.f, 1.f));
    node->SetParent(parent, true);
    engine::ui::UiRect parentRect;
    glm::mat3 parentToScreen;
    RectTransform::LayoutOf(parent, parentRect, parentToScreen);
    const glm::vec2 after = glm::vec2(rect->LocalToScreen() * glm::vec3(0.f, 0.f, 1.f));
    // The gap is a direction, hence the third component of 0, which leaves translation out. The
    // inverse matrix turns screen distance into the parent's units: under a parent drawn at twice
    // the size, a gap of 10 becomes a shift of 5.
    rect->SetAnchoredPosition(rect->AnchoredPosition() +
                              glm::vec2(glm::inverse(parentToScreen) * glm::vec3(before - after, 0.f)));
}

}  // namespace

void CollectableSender::Serialize(engine::Archive& a) {
    a("m_CollectableVisualPartPrefab", m_CollectableVisualPartPrefab);
    a("m_Amount", m_Amount);
    a("m_Size", m_Size);
}

// Searches only below this node. launch() parents pictures to the target, so one that is away at
// the time is not gathered.
void CollectableSender::setRefs() {
    m_CollectableVisualParts.clear();
    for (CollectableVisualPart* part : GetNode()->GetComponentsInChildren<CollectableVisualPart>(true))
        m_CollectableVisualParts.emplace_back(part);
}

void CollectableSender::CheckContent(engine::ContentReport& report) const {
    if (m_CollectableVisualParts.empty()) report.Problem("the collectable sender has no CollectableVisualPart among its children");
    for (const auto& part : m_CollectableVisualParts)
        if (part && part->GetNode()->ActiveSelf())
            report.Problem("collectable picture \"" + part->GetNode()->Name() + "\" should be inactive until its first launch");
}

void CollectableSender::Initialize(CollectableWallet* wallet) { m_Wallet.Reset(wallet); }

CollectableWallet* CollectableSender::Wallet() const { return m_Wallet.Get(); }

void CollectableSender::OnEnable() { subscribe(true); }

void CollectableSender::OnDisable() {
    subscribe(false);
    // The engine stops a disabled behaviour's routines.
    m_Coroutine = 0;
}

// Works on the list as it is now. Whoever replaces the list while the sender is enabled must
// unsubscribe before and subscribe after, as addVisuals does.
void CollectableSender::subscribe(bool add) {
    for (const auto& part : m_CollectableVisualParts) {
        CollectableVisualPart* p = part.Get();
        if (!p) continue;
        if (add) p->onEndSending.Add(this, &CollectableSender::handleEndSending);
        else p->onEndSending.Remove(this, &CollectableSender::handleEndSending);
    }
}

void CollectableSender::Send(RectTransform* start, int amount, RectTransform* target, std::function<void()> onEnd) {
    if (amount <= 0) {
        // Nothing to fly is still an ending: the caller's flow (a popup, a panel) must go on.
        engine::Log::Warning("A collectable send of {0} launches nothing.", amount);
        if (onEnd) onEnd();
        return;
    }
    if (m_Coroutine != 0) {
        // Launches share the pictures and m_Count, so only one may run at a time.
        StopAllRoutines();
        m_Coroutine = 0;
    }
    const int pictures = static_cast<int>(m_CollectableVisualParts.size());
    // A disabled sender is also unsubscribed from its pictures, so it would never hear of their
    // landing.
    if (pictures == 0 || !IsActiveAndEnabled() || !target) {
        // Nothing can fly: show it at once so that the caller's flow goes on.
        engine::Log::Error("Collectable sender '{0}' cannot launch pictures; {1} shown at once.", GetNode()->Name(), amount);
        if (CollectableWallet* wallet = m_Wallet.Get()) wallet->ShowArrived(amount, true);
        if (onEnd) onEnd();
        return;
    }
    // One landing is expected per picture: with ten pictures, 3 coins give a count of 3 and 25
    // coins a count of 10.
    m_Count = std::min(amount, pictures);
    m_OnEndCallback = std::move(onEnd);
    const int id = ++m_LastRoutineId;
    // Set before the routine starts: a launch that runs through without waiting clears the id
    // itself, and assigning it afterwards would leave a finished launch marked as running.
    m_Coroutine = id;
    StartRoutine(launch(start, amount, target, id));
}

// Start and target are held as handles because either may be destroyed while the routine waits;
// they are resolved anew for each picture.
engine::Routine CollectableSender::launch(engine::Handle<RectTransform> start, int amount, engine::Handle<RectTransform> target,
                                          int routineId) {
    // Send has already turned away an empty list, so the division below cannot be by zero.
    const int pictures = static_cast<int>(m_CollectableVisualParts.size());
    const int count = std::min(amount, pictures);
    // Fewer, heavier pictures for big amounts; the last one carries the remainder.
    const int share = amount <= pictures ? 1 : amount / pictures;
    // With 25 coins and ten pictures, share is 2 and last is 2 + 5 = 7, so 9 * 2 + 7 gives 25
    // again. With 4 coins, four pictures carry 1 each.
    const int last = amount <= pictures ? 1 : share + amount % pictures;
    for (int i = 0; i < count; ++i) {
        CollectableVisualPart* part = m_CollectableVisualParts[static_cast<std::size_t>(i)].Get();
        RectTransform* to = target.Get();
        if (part && to) {
            reparentKeepingPlace(part->GetNode(), to->GetNode());
            part->Initialize(start.Get());
            part->MoveTo(to, m_Wallet.Get(), i == count - 1 ? last : share);
        }
        const auto& data = CollectableAnimationData::Current().SendingAnimationData();
        // The curve is read at i / count, so the fourth of ten pictures uses 0.3 and the end at 1
        // is not reached. A DelayBetween of 0.1 and a curve value of 0.5 give 0.05 seconds.
        const float delay =
            data.DelayBetween * data.DelayCurve.Evaluate(static_cast<float>(i) / static_cast<float>(count));
        // A delay of zero skips the wait altogether, so the next picture leaves in the same frame.
        if (delay != 0.f) co_await engine::WaitSeconds{delay};
    }
    // Only the launch that still owns the id clears it, so an older routine cannot mark a newer
    // one as finished.
    if (m_Coroutine == routineId) m_Coroutine = 0;
}

void CollectableSender::handleEndSending() {
    if (!m_OnEndCallback) return;
    if (--m_Count > 0) return;
    // Taken out first: the handler may start the next send.
    std::function<void()> callback = std::move(m_OnEndCallback);
    // A moved-from std::function has no specified content, so it is emptied explicitly for the
    // check at the top. Doing this after the call would wipe the callback of a send started inside
    // it.
    m_OnEndCallback = nullptr;
    callback();
}

// Rebuilds the pictures from the prefab. Every child of this node is removed, whether it is a
// picture or not.
void CollectableSender::addVisuals() {
    engine::Node* node = GetNode();
    const bool listening = IsActiveAndEnabled();
    // The old pictures are disconnected while the list still names them; setRefs replaces the list
    // further down.
    if (listening) subscribe(false);
    // Out from under the sender at once, so that the pictures gathered below are only the new ones.
    while (node->ChildCount() > 0) {
        engine::Node* child = node->Child(node->ChildCount() - 1);
        child->SetParent(nullptr, false);
        engine::Object::Destroy(child);
    }
    if (m_Amount > 0 && m_CollectableVisualPartPrefab) {
        // The icon is looked for from the sender's parent downwards. If none is found, the copies
        // keep the prefab's sprite.
        engine::ui::Image* icon = node->Parent() ? Extensions::FindingChildExtension::FindDeepChild<engine::ui::Image>(node->Parent(), "Icon")
                                                 : nullptr;
        for (int i = 0; i < m_Amount; ++i) {
            engine::Node* copy = engine::Instantiate(m_CollectableVisualPartPrefab->Path(), node);
            // A copy that fails to load is left out, so there may be fewer pictures than m_Amount.
            if (!copy) continue;
            copy->SetName("Visual (" + std::to_string(i) + ")");
            if (auto* rect = copy->GetComponent<RectTransform>()) rect->SetSizeDelta(m_Size);
            if (auto* image = copy->GetComponent<engine::ui::Image>(); image && icon) image->SetSprite(icon->GetSprite());
            // Pictures wait inactive until their first launch, which is what CheckContent demands.
            copy->SetActive(false);
            if (auto* part = copy->GetComponent<CollectableVisualPart>()) part->setRefs();
        }
    }
    setRefs();
    if (listening) subscribe(true);
}

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::CollectableSender)
