#include "game/presentation/SimpleLevelTutorial.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Sprite.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/input/InputManager.h"
#include "game/levels/cloth/BodyPart.h"
#include "game/levels/cloth/ClothMatchingLevel.h"
#include "game/levels/cloth/ClothSwapFinder.h"
#include "game/matching/MatchingEntityBase.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/matching/Spot.h"
#include "game/presentation/SpriteBillboard.h"
#include "game/presentation/TutorialHand.h"

namespace GameplayLogic::Tutorials {

using SDK::Extensions::FindingChildExtension;

void SimpleLevelTutorial::setRefs() {
    engine::Node* node = GetNode();
    m_Hand.Reset(node->GetComponentInChildren<TutorialHand>(true));
    m_FirstPoint.Reset(FindingChildExtension::FindDeepChild(node, k_FirstPointName));
    m_SecondPoint.Reset(FindingChildExtension::FindDeepChild(node, k_SecondPointName));
}

void SimpleLevelTutorial::Serialize(engine::Archive& a) { a("m_PickFromLevel", m_PickFromLevel); }

void SimpleLevelTutorial::CheckContent(engine::ContentReport& report) const {
    if (!m_Hand) report.Problem("SimpleLevelTutorial " + GetNode()->Name() + " has no TutorialHand among its children");
    if (m_PickFromLevel) return;
    if (!m_FirstPoint) report.Problem("SimpleLevelTutorial " + GetNode()->Name() + " has no child named FirstPoint");
    if (!m_SecondPoint) report.Problem("SimpleLevelTutorial " + GetNode()->Name() + " has no child named SecondPoint");
}

TutorialHand* SimpleLevelTutorial::Hand() const { return m_Hand.Get(); }

void SimpleLevelTutorial::prepareHand(bool picture) {
    TutorialHand* hand = m_Hand.Get();
    if (!hand) return;
    for (SpriteBillboard* billboard : hand->GetNode()->GetComponentsInChildren<SpriteBillboard>(true)) {
        if (picture) billboard->Prepare();
        else if (const engine::ui::Sprite* sprite = billboard->GetSprite()) sprite->Pixels();
    }
}

void SimpleLevelTutorial::OnEnable() {
    m_FramesToHandPrepare = k_HandPrepareDelayFrames + 1;
    SDK::GameManager::onLevelStarted.Add(this, &SimpleLevelTutorial::onLevelStarted);
    SDK::InputLogic::InputManager::OnInputDown.Add(this, &SimpleLevelTutorial::onInputDown);
}

void SimpleLevelTutorial::OnDisable() {
    m_Picking = false;
    SDK::GameManager::onLevelStarted.Remove(this, &SimpleLevelTutorial::onLevelStarted);
    SDK::InputLogic::InputManager::OnInputDown.Remove(this, &SimpleLevelTutorial::onInputDown);
}

namespace {

// Inside the view, a little in from its edges, and in front of the camera.
bool inView(const engine::Camera* camera, glm::vec3 world) {
    const glm::vec3 v = camera->WorldToViewportPoint(world);
    return v.z > 0.f && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f;
}

// Where the finger presses an entity and where it lets go over a receiver: a little above their feet.
constexpr float k_EntityLift = 0.6f;
constexpr float k_ReceiverLift = 1.f;
// The hand's points are moved this far toward the camera along the line to it: the same
// place on screen, but in front of the car or character instead of inside it.
constexpr float k_TowardCamera = 4.f;
// Dressed characters stand close to the camera: a step in front of the body is enough.
constexpr float k_SwapTowardCamera = 1.f;

glm::vec3 towardCamera(const engine::Camera* camera, glm::vec3 world, float distance = k_TowardCamera) {
    return world + glm::normalize(camera->GetNode()->Position() - world) * distance;
}

}  // namespace

bool SimpleLevelTutorial::PickMove(glm::vec3& from, glm::vec3& to, engine::Node** entityNode) const {
    using GameplayLogic::Matching::MatchingEntityBase;
    using GameplayLogic::Matching::MatchingReceiverBase;
    const engine::Camera* camera = engine::Camera::Main();
    engine::Scene* scene = GetNode()->GetScene();
    if (!camera || !scene) return false;
    std::vector<MatchingEntityBase*> entities;
    std::vector<MatchingReceiverBase*> receivers;
    for (const auto& root : scene->Roots()) {
        for (MatchingEntityBase* e : root->GetComponentsInChildren<MatchingEntityBase>(false)) entities.push_back(e);
        for (MatchingReceiverBase* r : root->GetComponentsInChildren<MatchingReceiverBase>(false)) receivers.push_back(r);
    }
    for (MatchingReceiverBase* receiver : receivers) {
        const glm::vec3 drop = receiver->GetNode()->Position() + glm::vec3(0.f, k_ReceiverLift, 0.f);
        bool free = false;
        for (const auto& spot : receiver->Spots()) free = free || (spot && !spot->IsTaken());
        if (!free || !inView(camera, drop)) continue;
        // The right entity nearest to the receiver: the shortest drag to show.
        bool found = false;
        engine::Node* picked = nullptr;
        for (MatchingEntityBase* entity : entities) {
            if (entity->GetNode()->Layer() != entity->InputData().Interactable.LayerInt) continue;
            if (receiver->KindAsset() && receiver->KindAsset() != entity->ConfigAsset()) continue;
            const glm::vec3 press = entity->GetNode()->Position() + glm::vec3(0.f, k_EntityLift, 0.f);
            if (!inView(camera, press)) continue;
            if (found && glm::distance(press, drop) >= glm::distance(from, drop)) continue;
            from = press;
            picked = entity->GetNode();
            found = true;
        }
        if (!found) continue;
        from = towardCamera(camera, from);
        to = towardCamera(camera, drop);
        if (entityNode) *entityNode = picked;
        return true;
    }
    return pickSwap(from, to, entityNode);
}

bool SimpleLevelTutorial::pickSwap(glm::vec3& from, glm::vec3& to, engine::Node** entityNode) const {
    using namespace GameplayLogic::Matching::ClothMatching;
    // A cloth level has no receivers: its move is a swap, one character's piece dragged onto another's.
    const engine::Camera* camera = engine::Camera::Main();
    const ClothMatchingLevel* level = GetNode()->GetScene()->FindFirstActive<ClothMatchingLevel>();
    BodyPart* piece = nullptr;
    BodyPart* onto = nullptr;
    glm::vec3 press, drop;
    if (!camera || !level || !ClothSwapFinder::NextSwap(*level, piece, onto)) return false;
    if (!ClothSwapFinder::Centre(*piece, press) || !ClothSwapFinder::Centre(*onto, drop)) return false;
    if (!inView(camera, press) || !inView(camera, drop)) return false;
    from = towardCamera(camera, press, k_SwapTowardCamera);
    to = towardCamera(camera, drop, k_SwapTowardCamera);
    // Dressed characters stand still: the hand has no one to keep up with.
    if (entityNode) *entityNode = nullptr;
    return true;
}

void SimpleLevelTutorial::Update() {
    // The sprite's own pixels (its glyph) one frame, the hand's filled picture the next.
    if (m_FramesToHandPrepare > 0) {
        --m_FramesToHandPrepare;
        if (m_FramesToHandPrepare <= 1) prepareHand(m_FramesToHandPrepare == 0);
    }
    if (!m_Picking) return;
    TutorialHand* hand = m_Hand.Get();
    if (!hand) return;
    m_SinceCycle += engine::Time::DeltaTime();
    const engine::Camera* camera = engine::Camera::Main();
    engine::Node* pressed = m_Pressed.Get();
    if (hand->IsPlaying() && m_SinceCycle < TutorialHand::k_CycleTime) {
        // Characters stroll about: while pressing, the hand keeps to the one it shows.
        if (pressed && camera && m_SinceCycle < TutorialHand::k_PressTime)
            hand->GetNode()->SetPosition(towardCamera(camera, pressed->Position() + glm::vec3(0.f, k_EntityLift, 0.f)));
        return;
    }
    glm::vec3 from, to;
    engine::Node* entity = nullptr;
    if (!PickMove(from, to, &entity)) return;
    // A cycle starts only once the receiver stands still: trucks drive in at the start, and a
    // hand letting go where a truck was reads wrong.
    const bool still = m_HasLastMove && glm::distance(to, m_LastTo) < 0.01f;
    m_LastTo = to;
    m_HasLastMove = true;
    if (!still) return;
    m_SinceCycle = 0.f;
    m_Pressed.Reset(entity);
    hand->PlayMovingAnimation(from, to);
}

void SimpleLevelTutorial::onLevelStarted() {
    TutorialHand* hand = m_Hand.Get();
    if (m_PickFromLevel) {
        // The first cycle starts in Update, once the level shows a move in view.
        m_Picking = hand != nullptr;
        m_SinceCycle = 0.f;
        m_HasLastMove = false;
        if (!hand) engine::Log::Warning("SimpleLevelTutorial {0} lacks its hand", GetNode()->Name());
        return;
    }
    if (!hand || !m_FirstPoint || !m_SecondPoint) {
        engine::Log::Warning("SimpleLevelTutorial {0} lacks its hand or its points", GetNode()->Name());
        return;
    }
    hand->PlayMovingAnimation(m_FirstPoint->Position(), m_SecondPoint->Position());
}

void SimpleLevelTutorial::onInputDown(glm::vec2) {
    m_Picking = false;
    if (TutorialHand* hand = m_Hand.Get()) hand->Hide();
    GetNode()->SetActive(false);
}

}  // namespace GameplayLogic::Tutorials

TT_REGISTER_COMPONENT(GameplayLogic::Tutorials::SimpleLevelTutorial)
