/*
 * Folds the flaps of a box's lid shut and puts them back open. setRefs collects the flaps, and
 * Close pairs each by index with a closed rotation from the content, so hierarchy order decides
 * which flap gets which angles.
 */
#include "game/levels/item_box/TopOpener.h"

#include <string>

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/tween/NodeTweens.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

void TopOpener::Serialize(engine::Archive& a) { a("m_ClosedRotations", m_ClosedRotations); }

void TopOpener::setRefs() {
    m_Tops.clear();
    engine::Node* lid = GetNode();
    if (!lid) return;
    // Gathered before the scene is live, so "active" means active in itself and in its parents below the lid.
    auto gather = [this](auto& self, engine::Node& parent) -> void {
        for (const auto& child : parent.Children()) {
            // Skips the whole branch below an inactive node. For children A (with A1 below it) and
            // B the list becomes A, A1, B, and the rotations must follow that order.
            if (!child->ActiveSelf()) continue;
            m_Tops.emplace_back(child.get());
            self(self, *child);
        }
    };
    gather(gather, *lid);
}

void TopOpener::CheckContent(engine::ContentReport& report) const {
    if (m_ClosedRotations.size() != m_Tops.size())
        report.Problem("the lid has " + std::to_string(m_Tops.size()) + " flaps but " +
                       std::to_string(m_ClosedRotations.size()) + " closed rotations");
}

// Open means the identity rotation (w = 1), whatever pose was authored.
void TopOpener::OnEnable() {
    for (const auto& top : m_Tops)
        if (top) top->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

void TopOpener::OnDisable() {
    for (const auto& top : m_Tops)
        if (top) engine::Tweens::Kill(top.Get(), false);
}

// The turns are relative, so a second call without OnEnable in between would add to the first.
void TopOpener::Close() {
    for (std::size_t i = 0; i < m_Tops.size() && i < m_ClosedRotations.size(); ++i)
        if (engine::Node* top = m_Tops[i].Get())
            engine::Tweens::RotateBy(top, m_ClosedRotations[i], k_CloseTime, engine::TweenSpace::Local);
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ItemBoxMatching::TopOpener)
