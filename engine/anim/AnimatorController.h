#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/Asset.h"
#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// How a condition tests its parameter: If / IfNot for bools and triggers, the rest for numbers.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string m_Name;
    AnimatorParameterType m_Type = AnimatorParameterType::Float;
    float m_DefaultFloat = 0.f;
    int m_DefaultInt = 0;
    bool m_DefaultBool = false;
    void Serialize(Archive& a);
};

struct AnimatorCondition {
    std::string m_Parameter;
    AnimatorConditionMode m_Mode = AnimatorConditionMode::If;
    float m_Threshold = 0.f;
    void Serialize(Archive& a);
};

struct AnimatorTransition {
    std::string m_From;  // ignored for any-state transitions
    std::string m_To;
    std::vector<AnimatorCondition> m_Conditions;
    float m_Duration = 0.25f;     // cross-fade, seconds
    bool m_HasExitTime = false;
    float m_ExitTime = 1.f;       // normalised time of the source state
    bool m_CanTransitionToSelf = false;  // any-state transitions only
    void Serialize(Archive& a);
};

// One state: a clip, or variant clips picked by the whole-number value of a float parameter.
struct AnimatorState {
    std::string m_Name;
    AnimationClip* m_Clip = nullptr;
    std::vector<AnimationClip*> m_Clips;
    std::string m_IndexParameter;
    float m_Speed = 1.f;
    std::string m_SpeedParameter;  // multiplies m_Speed when set
    bool m_Loop = true;
    void Serialize(Archive& a);
};

// States, parameters and transitions of an animator. The first state is the default one
// unless `m_DefaultState` names another. Identity is the loaded object.
class AnimatorController final : public Asset {
    TT_TYPE(AnimatorController)
public:
    const std::vector<AnimatorParameter>& Parameters() const { return m_Parameters; }
    const std::vector<AnimatorState>& States() const { return m_States; }
    const std::vector<AnimatorTransition>& Transitions() const { return m_Transitions; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return m_AnyStateTransitions; }
    int DefaultStateIndex() const;
    int StateIndex(std::string_view name) const;

    // For controllers made in code.
    void AddParameter(AnimatorParameter p) { m_Parameters.push_back(std::move(p)); }
    void AddState(AnimatorState s) { m_States.push_back(std::move(s)); }
    void AddTransition(AnimatorTransition t) { m_Transitions.push_back(std::move(t)); }
    void AddAnyStateTransition(AnimatorTransition t) { m_AnyStateTransitions.push_back(std::move(t)); }
    void SetDefaultState(std::string name) { m_DefaultState = std::move(name); }

    void Serialize(Archive& a) override;
    // Reports transitions to unknown states and conditions on unknown parameters.
    void OnLoaded() override;

private:
    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimatorState> m_States;
    std::vector<AnimatorTransition> m_Transitions;
    std::vector<AnimatorTransition> m_AnyStateTransitions;
    std::string m_DefaultState;
};

}  // namespace engine

TT_ENUM(engine::AnimatorParameterType, {engine::AnimatorParameterType::Float, "Float"},
        {engine::AnimatorParameterType::Int, "Int"}, {engine::AnimatorParameterType::Bool, "Bool"},
        {engine::AnimatorParameterType::Trigger, "Trigger"})
TT_ENUM(engine::AnimatorConditionMode, {engine::AnimatorConditionMode::If, "If"},
        {engine::AnimatorConditionMode::IfNot, "IfNot"}, {engine::AnimatorConditionMode::Greater, "Greater"},
        {engine::AnimatorConditionMode::Less, "Less"}, {engine::AnimatorConditionMode::Equals, "Equals"},
        {engine::AnimatorConditionMode::NotEqual, "NotEqual"})
