#include "game/presentation/SimpleLevelTutorial.h"

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/input/InputManager.h"
#include "game/presentation/TutorialHand.h"

namespace GameplayLogic::Tutorials {

using SDK::Extensions::FindingChildExtension;

void SimpleLevelTutorial::setRefs() {
    engine::Node* node = GetNode();
    m_Hand.Reset(node->GetComponentInChildren<TutorialHand>(true));
    m_FirstPoint.Reset(FindingChildExtension::FindDeepChild(node, k_FirstPointName));
    m_SecondPoint.Reset(FindingChildExtension::FindDeepChild(node, k_SecondPointName));
}

void SimpleLevelTutorial::CheckContent(engine::ContentReport& report) const {
    if (!m_Hand) report.Problem("SimpleLevelTutorial " + GetNode()->Name() + " has no TutorialHand among its children");
    if (!m_FirstPoint) report.Problem("SimpleLevelTutorial " + GetNode()->Name() + " has no child named FirstPoint");
    if (!m_SecondPoint) report.Problem("SimpleLevelTutorial " + GetNode()->Name() + " has no child named SecondPoint");
}

TutorialHand* SimpleLevelTutorial::Hand() const { return m_Hand.Get(); }

void SimpleLevelTutorial::OnEnable() {
    SDK::GameManager::onLevelStarted.Add(this, &SimpleLevelTutorial::onLevelStarted);
    SDK::InputLogic::InputManager::OnInputDown.Add(this, &SimpleLevelTutorial::onInputDown);
}

void SimpleLevelTutorial::OnDisable() {
    SDK::GameManager::onLevelStarted.Remove(this, &SimpleLevelTutorial::onLevelStarted);
    SDK::InputLogic::InputManager::OnInputDown.Remove(this, &SimpleLevelTutorial::onInputDown);
}

void SimpleLevelTutorial::onLevelStarted() {
    TutorialHand* hand = m_Hand.Get();
    if (!hand || !m_FirstPoint || !m_SecondPoint) {
        engine::Log::Warning("SimpleLevelTutorial {0} lacks its hand or its points", GetNode()->Name());
        return;
    }
    hand->PlayMovingAnimation(m_FirstPoint->Position(), m_SecondPoint->Position());
}

void SimpleLevelTutorial::onInputDown(glm::vec2) {
    if (TutorialHand* hand = m_Hand.Get()) hand->Hide();
    GetNode()->SetActive(false);
}

}  // namespace GameplayLogic::Tutorials

TT_REGISTER_COMPONENT(GameplayLogic::Tutorials::SimpleLevelTutorial)
