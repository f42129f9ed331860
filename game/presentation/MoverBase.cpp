/*
 * Moves an entity back to the place held by its transform saver. Both ways home store the
 * callback, put the node back under its recorded parent, then tween in world space and finish
 * through onEndMoving. Awake must run first, because it creates the saver and reads the speed.
 */
#include "game/presentation/MoverBase.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/tween/NodeTweens.h"
#include "game/core/GameConfig.h"

namespace GameplayLogic::Navigation {

void MoverBase::Awake() {
    // Without a config the speed stays 0, and MoveBack then jumps home and logs an error.
    if (GameConfig* config = GameConfig::Instance()) m_MovingBackSpeed = config->GamePlay().MovingBackSpeed;
    m_TransformDataSaver = std::make_unique<SDK::Utilities::TransformDataSaver>(GetNode());
}

void MoverBase::OnDisable() { engine::Tweens::Kill(GetNode(), false); }

void MoverBase::StopMoving() {
    if (m_TransformDataSaver) m_TransformDataSaver->Save(false);
}

void MoverBase::onEndMoving() {
    if (m_OnEndAction) m_OnEndAction();
}

void MoverBase::reparentHome() {
    if (m_TransformDataSaver) GetNode()->SetParent(m_TransformDataSaver->Parent(), true);
}

void MoverBase::MoveBack(std::function<void()> onEnd) {
    m_OnEndAction = std::move(onEnd);
    // With no saver nothing moves and the callback is not called.
    if (!m_TransformDataSaver) return;
    reparentHome();
    engine::Node* node = GetNode();
    const glm::vec3 home = m_TransformDataSaver->Position();
    // Speed is constant, so duration grows with distance: 6 units at speed 12 take half a second.
    const float distance = glm::distance(node->Position(), home);
    if (m_MovingBackSpeed <= 0.f) {
        // No finite duration: go home at once rather than never.
        engine::Log::Error("MovingBackSpeed must be positive!");
        node->SetPosition(home);
        // Here the callback runs before MoveBack returns, unlike the tweened case.
        onEndMoving();
        return;
    }
    // The tween's callback holds a handle instead of this, so a mover destroyed before the end is
    // skipped.
    engine::Handle<MoverBase> self(this);
    engine::Tweens::Move(node, home, distance / m_MovingBackSpeed)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (MoverBase* mover = self.Get()) mover->onEndMoving();
        });
}

void MoverBase::ThrowBack(std::function<void()> onEnd, float movingTime) {
    m_OnEndAction = std::move(onEnd);
    if (!m_TransformDataSaver) return;
    reparentHome();
    engine::Node* node = GetNode();
    const glm::vec3 current = node->Position();
    const glm::vec3 home = m_TransformDataSaver->Position();
    std::vector<glm::vec3> path = m_CurveGenerator.GenerateCurve(current, home);
    const glm::vec3 along = home - current;
    // The squared length must exceed 1e-8, a distance of 0.0001, because a zero vector cannot be
    // normalized. The turn takes a third of the flight: 0.3 of 0.9 seconds.
    if (RotationNeeded && glm::dot(along, along) > 1e-8f)
        engine::Tweens::RotateQuaternion(node, engine::math::LookRotation(glm::normalize(along)), movingTime / 3.f);
    engine::Handle<MoverBase> self(this);
    engine::Tweens::Path(node, std::move(path), movingTime, engine::PathType::Linear, engine::TweenSpace::World, 10)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (MoverBase* mover = self.Get()) mover->onEndMoving();
        });
}

}  // namespace GameplayLogic::Navigation

TT_REGISTER_COMPONENT(GameplayLogic::Navigation::MoverBase)
