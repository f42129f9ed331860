/*
 * Animates the node it sits on with tweens, either as a press-move-release drag or as an endless
 * scale pulse. Both drag overloads share buildCycle and differ in how they repeat: fixed points
 * loop inside one sequence, while a followed node gets a fresh sequence for each cycle. The
 * running drag is kept in m_Tween, which the drag methods, OnDisable and Hide use to stop it. The
 * pulse is not stored there, so it is stopped by killing the node's tweens.
 */
#include "game/presentation/TutorialHand.h"

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/NodeTweens.h"
#include "game/core/CameraManager.h"

namespace GameplayLogic::Tutorials {

void TutorialHand::Serialize(engine::Archive& a) { a("m_LookOnCamera", m_LookOnCamera); }

void TutorialHand::OnEnable() {
    if (!m_LookOnCamera) return;
    // The picture faces the player: the hand takes the main camera's world rotation.
    engine::Node* camera = CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance()->MainCameraNode();
    // Taken once per enable, so a camera that turns later is not followed until the hand is
    // enabled again.
    if (camera) GetNode()->SetRotation(camera->Rotation());
}

void TutorialHand::OnDisable() {
    if (m_Tween) m_Tween.Kill(false);
    m_Tween.Reset();
}

// The steps run one after another: 0.5 s press, 1 s move, 0.5 s release and 0.5 s wait, 2.5 s in
// all, matching k_CycleTime. Nothing here returns the hand to its start; the caller does that.
engine::SequenceHandle TutorialHand::buildCycle(glm::vec3 endPosition) {
    engine::Node* node = GetNode();
    engine::SequenceHandle sequence = engine::Tweens::Sequence(node);
    sequence.Append(engine::Tweens::Scale(node, k_PressedScale, k_PressTime))
        .Append(engine::Tweens::Move(node, endPosition, k_MoveTime))
        .Append(engine::Tweens::Scale(node, 1.f, k_PressTime))
        .AppendInterval(k_WaitTime);
    return sequence;
}

void TutorialHand::PlayMovingAnimation(glm::vec3 startPosition, glm::vec3 endPosition) {
    engine::Node* node = GetNode();
    node->SetActive(true);
    node->SetPosition(startPosition);
    if (m_Tween) m_Tween.Kill(false);
    engine::SequenceHandle sequence = buildCycle(endPosition);
    // The jump back comes after the closing wait, so the hand rests at the end point before the
    // next loop begins.
    sequence.AppendCallback([node, startPosition] { node->SetPosition(startPosition); });
    sequence.SetLoops(-1, engine::LoopType::Restart);
    m_Tween = sequence;
}

void TutorialHand::PlayMovingAnimation(engine::Node* target, glm::vec3 endPosition) {
    engine::Node* node = GetNode();
    if (!target) {
        engine::Log::Warning("TutorialHand {0} has no target to start the drag from", node->Name());
        return;
    }
    node->SetActive(true);
    node->SetPosition(target->Position());
    if (m_Tween) m_Tween.Kill(false);
    // The target may be destroyed during a cycle; the handle then yields null, no new cycle starts
    // and the hand stays at the end point.
    engine::Handle<engine::Node> followed(target);
    engine::SequenceHandle sequence = buildCycle(endPosition);
    // Each cycle starts again from wherever the target is by then.
    sequence.OnComplete([this, followed, endPosition] {
        if (engine::Node* t = followed.Get()) PlayMovingAnimation(t, endPosition);
    });
    m_Tween = sequence;
}

void TutorialHand::PlayAnimation(std::optional<glm::vec3> startPosition) {
    engine::Node* node = GetNode();
    if (startPosition) node->SetPosition(*startPosition);
    node->SetActive(true);
    engine::Tweens::Kill(node);
    // A tween killed midway can leave the node at any scale, so the pulse starts from 1 and dips
    // towards 0.85.
    node->SetLocalScale(glm::vec3(1.f));
    engine::Tweens::PunchScale(node, glm::vec3(-0.15f), 0.5f, 1, 1.f).SetLoops(-1);
}

void TutorialHand::Hide() {
    engine::Node* node = GetNode();
    node->SetActive(false);
    if (m_Tween) m_Tween.Kill(false);
    m_Tween.Reset();
    engine::Tweens::Kill(node);
    node->SetLocalScale(glm::vec3(1.f));
}

}  // namespace GameplayLogic::Tutorials

TT_REGISTER_COMPONENT(GameplayLogic::Tutorials::TutorialHand)
