#pragma once
#include <optional>

#include <glm/vec3.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TweenHandle.h"
#include "game/presentation/AnimatorWrapper.h"
#include "game/presentation/MoverBase.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

class CharacterPointGiver;

// A character's walk: from point to point of its giver over the walkable surface, standing a
// random one to three seconds at each; also takes it home after a failed drop or a throw.
class Mover : public Navigation::MoverBase {
    TT_TYPE(Mover)
public:
    // Closer than this to its target, a character has arrived.
    static constexpr float k_ArrivalDistance = 1.5f;
    static constexpr float k_MinStandingDelay = 1.f;
    static constexpr float k_MaxStandingDelay = 3.f;

    void Serialize(engine::Archive& a) override;
    // The agent on the node and the first animation wrapper on or below it.
    void setRefs() override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Stops walking and records home.
    void StopMoving() override;

    void SetNeedToMove(bool needToMove) { m_NeedToMove = needToMove; }
    void SetPointGiver(CharacterPointGiver* giver);

    bool NeedToMove() const { return m_NeedToMove; }
    const std::optional<glm::vec3>& TargetPosition() const { return m_TargetPosition; }
    bool IsStanding() const { return static_cast<bool>(m_StandingTweenDelay); }
    engine::NavMeshAgent* WalkAgent() const { return m_WalkAgent.Get(); }

protected:
    void onEndMoving() override;

private:
    // A fresh random pause in [1, 3] seconds.
    static float m_StandingDelay();
    void startMoving();
    void stand();
    void killStanding();

    engine::Handle<engine::NavMeshAgent> m_WalkAgent;
    engine::Handle<Animation::AnimatorWrapper> m_Animator;
    bool m_NeedToMove = true;
    std::optional<glm::vec3> m_TargetPosition;
    engine::Handle<CharacterPointGiver> m_PointGiver;
    engine::TweenHandle m_StandingTweenDelay;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching
