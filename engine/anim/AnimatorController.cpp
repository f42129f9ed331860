/*
 * Describes a state machine as data and turns state names into indices. Transitions refer to
 * states and parameters by name, so OnLoaded checks these names and logs the ones that match
 * nothing, without rejecting the controller. Animator copes with them during play: it skips a
 * transition to an unknown state and treats a condition on an unknown parameter as not met.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/content/Archive.h"
#include "engine/core/Log.h"

namespace engine {

TT_REGISTER_ASSET(AnimatorController)

void AnimatorParameter::Serialize(Archive& a) {
    a("m_Name", m_Name);
    a("m_Type", m_Type);
    a("m_DefaultFloat", m_DefaultFloat);
    a("m_DefaultInt", m_DefaultInt);
    a("m_DefaultBool", m_DefaultBool);
}

void AnimatorCondition::Serialize(Archive& a) {
    a("m_Parameter", m_Parameter);
    a("m_Mode", m_Mode);
    a("m_Threshold", m_Threshold);
}

void AnimatorTransition::Serialize(Archive& a) {
    a("m_From", m_From);
    a("m_To", m_To);
    a("m_Conditions", m_Conditions);
    a("m_Duration", m_Duration);
    a("m_HasExitTime", m_HasExitTime);
    a("m_ExitTime", m_ExitTime);
    a("m_CanTransitionToSelf", m_CanTransitionToSelf);
}

void AnimatorState::Serialize(Archive& a) {
    a("m_Name", m_Name);
    a("m_Clip", m_Clip);
    a("m_Clips", m_Clips);
    a("m_IndexParameter", m_IndexParameter);
    a("m_Speed", m_Speed);
    a("m_SpeedParameter", m_SpeedParameter);
    a("m_Loop", m_Loop);
}

void AnimatorController::Serialize(Archive& a) {
    a("m_Parameters", m_Parameters);
    a("m_DefaultState", m_DefaultState);
    a("m_States", m_States);
    a("m_Transitions", m_Transitions);
    a("m_AnyStateTransitions", m_AnyStateTransitions);
}

// With duplicate names the first state wins. Callers must test for -1 before using the result as
// an index.
int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].m_Name == name) return static_cast<int>(i);
    return -1;
}

// Gives -1 only when there are no states; a default name that matches none falls back to state 0.
int AnimatorController::DefaultStateIndex() const {
    if (m_States.empty()) return -1;
    int named = m_DefaultState.empty() ? -1 : StateIndex(m_DefaultState);
    return named >= 0 ? named : 0;
}

void AnimatorController::OnLoaded() {
    auto hasParameter = [&](const std::string& name) {
        for (auto& p : m_Parameters)
            if (p.m_Name == name) return true;
        return false;
    };
    // An unknown m_From leaves a transition that can't fire, since Animator compares it with the
    // current state's name. Any-state transitions skip this test because their m_From isn't read.
    auto check = [&](const AnimatorTransition& t, bool any) {
        if (!any && StateIndex(t.m_From) < 0)
            Log::Error("AnimatorController {0}: transition from unknown state \"{1}\"", Path(), t.m_From);
        if (StateIndex(t.m_To) < 0)
            Log::Error("AnimatorController {0}: transition to unknown state \"{1}\"", Path(), t.m_To);
        for (auto& c : t.m_Conditions)
            if (!hasParameter(c.m_Parameter))
                Log::Error("AnimatorController {0}: condition on unknown parameter \"{1}\"", Path(), c.m_Parameter);
    };
    for (auto& t : m_Transitions) check(t, false);
    for (auto& t : m_AnyStateTransitions) check(t, true);
    // Logged here because DefaultStateIndex would otherwise hide the wrong name by starting in
    // state 0.
    if (!m_DefaultState.empty() && StateIndex(m_DefaultState) < 0)
        Log::Error("AnimatorController {0}: default state \"{1}\" does not exist", Path(), m_DefaultState);
}

}  // namespace engine
