#pragma once
#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace GameplayLogic::Tutorials {

class TutorialHand;

// A level's one-gesture tutorial: when the level starts its hand shows the drag from
// "FirstPoint" to "SecondPoint"; the player's first touch hides it and switches the tutorial
// off, so it stays away when the level comes round again in the same run. With
// m_PickFromLevel the drag is read from the level in play instead: a free entity in view onto
// a receiver in view that takes its kind, picked again at every cycle (cars and trucks move),
// or on a cloth level a swap of two characters' pieces.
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
    void Serialize(engine::Archive& a) override;
    void Update() override;

    TutorialHand* Hand() const;
    engine::Node* FirstPoint() const { return m_FirstPoint.Get(); }
    engine::Node* SecondPoint() const { return m_SecondPoint.Get(); }

    bool PickFromLevel() const { return m_PickFromLevel; }
    // The first move of the level in play as world points (from, to); false while there is none in view.
    // `entityNode`, when given, receives the entity the move starts from.
    bool PickMove(glm::vec3& from, glm::vec3& to, engine::Node** entityNode = nullptr) const;

    // Frames after the level's load until the hand's sprite is drawn (the load's own pieces of
    // work come first), its filled picture the frame after: on the start screen, not at Play.
    static constexpr int k_HandPrepareDelayFrames = 8;

private:
    // The cloth levels' move: a swap of two characters' pieces that brings one closer to its outfit.
    bool pickSwap(glm::vec3& from, glm::vec3& to, engine::Node** entityNode) const;
    void onLevelStarted();
    void onInputDown(glm::vec2 position);
    // The hand's sprite pixels, or (`picture`) its billboard's finished picture.
    void prepareHand(bool picture);

    engine::Handle<TutorialHand> m_Hand;
    engine::Handle<engine::Node> m_FirstPoint;
    engine::Handle<engine::Node> m_SecondPoint;
    bool m_PickFromLevel = false;
    bool m_Picking = false;
    float m_SinceCycle = 0.f;
    bool m_HasLastMove = false;
    glm::vec3 m_LastTo{0.f};
    engine::Handle<engine::Node> m_Pressed;
    int m_FramesToHandPrepare = 0;
};

}  // namespace GameplayLogic::Tutorials
