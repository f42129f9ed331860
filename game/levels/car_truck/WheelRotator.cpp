/*
 * Turns the direct children of a node as wheels, using tweens that loop until stopped. The wheel
 * list gathered by setRefs is shared by the other methods, which skip any wheel whose node is
 * gone. Starting and disabling both go through Stop first, so turns do not pile up on a wheel.
 */
#include "game/levels/car_truck/WheelRotator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"

namespace GameplayLogic::Matching::CarTruckMatching {

void WheelRotator::setRefs() {
    m_Wheels.clear();
    engine::Node* node = GetNode();
    for (std::size_t i = 0; i < node->ChildCount(); ++i) m_Wheels.emplace_back(node->Child(i));
}

void WheelRotator::OnDisable() {
    // The turn ends before the reset, or a running tween would write over the upright rotation.
    Stop();
    for (const engine::Handle<engine::Node>& wheel : m_Wheels)
        if (wheel) wheel->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

void WheelRotator::RotateForward() {
    Stop();
    for (const engine::Handle<engine::Node>& wheel : m_Wheels)
        if (wheel)
            engine::Tweens::RotateBy(wheel.Get(), {360.f, 0.f, 0.f}, k_TurnTime, engine::TweenSpace::Local)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
}

void WheelRotator::Stop() {
    for (const engine::Handle<engine::Node>& wheel : m_Wheels)
        if (wheel) engine::Tweens::Kill(wheel.Get(), false);
}

void WheelRotator::UpdateLayer(int layer) {
    // A wheel without children is passed over, since Child(0) needs one.
    for (const engine::Handle<engine::Node>& wheel : m_Wheels)
        if (wheel && wheel->ChildCount() > 0) wheel->Child(0)->SetLayer(layer);
}

}  // namespace GameplayLogic::Matching::CarTruckMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CarTruckMatching::WheelRotator)
