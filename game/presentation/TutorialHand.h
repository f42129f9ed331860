#pragma once
#include <glm/glm.hpp>

#include <optional>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace GameplayLogic::Tutorials {

// The tutorial hand in the 3D scene: shows a drag between two points again and again, or taps
// in place, until it is hidden. Its picture is whatever its node and children draw.
class TutorialHand : public engine::Behaviour {
    TT_TYPE(TutorialHand)
public:
    static constexpr float k_PressedScale = 0.8f;
    static constexpr float k_PressTime = 0.5f;
    static constexpr float k_MoveTime = 1.f;
    static constexpr float k_WaitTime = 0.5f;
    // One drag demonstration: press, move, release, wait.
    static constexpr float k_CycleTime = k_PressTime + k_MoveTime + k_PressTime + k_WaitTime;

    void Serialize(engine::Archive& a) override;
    void OnEnable() override;
    void OnDisable() override;

    // Endless drag demonstration between two world points, each cycle from the start again.
    void PlayMovingAnimation(glm::vec3 startPosition, glm::vec3 endPosition);
    // Drag demonstration from a node, each cycle from wherever the node is then.
    void PlayMovingAnimation(engine::Node* target, glm::vec3 endPosition);
    // Endless tapping pulse in place (at the given point, if any).
    void PlayAnimation(std::optional<glm::vec3> startPosition = std::nullopt);
    // Stops everything and hides the hand.
    void Hide();

    bool LookOnCamera() const { return m_LookOnCamera; }
    bool IsPlaying() const { return static_cast<bool>(m_Tween); }

private:
    // Press, move to the end, release, wait: the steps of one cycle, tied to the hand's node.
    engine::SequenceHandle buildCycle(glm::vec3 endPosition);

    bool m_LookOnCamera = true;
    engine::TweenHandle m_Tween;
};

}  // namespace GameplayLogic::Tutorials
