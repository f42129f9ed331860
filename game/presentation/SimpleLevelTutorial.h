#pragma once
#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace GameplayLogic::Tutorials {

class TutorialHand;

// A level's one-gesture tutorial: when the level starts its hand shows the drag from
// "FirstPoint" to "SecondPoint"; the player's first touch hides it and switches the tutorial
// off, so it stays away when the level comes round again in the same run.
class SimpleLevelTutorial : public engine::Behaviour {
    TT_TYPE(SimpleLevelTutorial)
public:
    static constexpr const char* k_FirstPointName = "FirstPoint";
    static constexpr const char* k_SecondPointName = "SecondPoint";

    // The first hand among the descendants (inactive ones too) and the two named points.
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;
    void OnEnable() override;
    void OnDisable() override;

    TutorialHand* Hand() const;
    engine::Node* FirstPoint() const { return m_FirstPoint.Get(); }
    engine::Node* SecondPoint() const { return m_SecondPoint.Get(); }

private:
    void onLevelStarted();
    void onInputDown(glm::vec2 position);

    engine::Handle<TutorialHand> m_Hand;
    engine::Handle<engine::Node> m_FirstPoint;
    engine::Handle<engine::Node> m_SecondPoint;
};

}  // namespace GameplayLogic::Tutorials
