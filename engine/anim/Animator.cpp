/*
 * Runs a state machine described by an AnimatorController and writes the resulting pose to nodes.
 * Advance is the per-frame path: it moves the clocks, may start a transition, samples the current
 * state (and the outgoing one during a fade) into Pose buffers, then blends those onto the nodes.
 * bind() gives each track path a slot in m_bindings, and the Pose arrays use the same slot
 * numbers. Parameter values, clocks and fade progress live here and not in the controller, so
 * several animators can share one.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"

namespace engine {

TT_REGISTER_COMPONENT(Animator)

namespace {
constexpr unsigned char kHasPosition = 1, kHasRotation = 2, kHasScale = 4;
const char* typeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    default: return "trigger";
    }
}
}  // namespace

void Animator::Serialize(Archive& a) {
    a("m_Controller", m_Controller);
    // Loading may have replaced the controller, so parameters and state are rebuilt later, by
    // OnEnable or Advance, whichever comes first.
    if (a.IsLoading()) m_restartPending = true;
}

void Animator::OnEnable() {
    if (auto* system = AnimationSystem::Obtain()) system->Add(this);
    if (m_restartPending) restart();
}

// Only leaves the update list: state, clocks and parameters survive, so enabling again resumes.
// Current is used because Obtain could create a system just to remove from it.
void Animator::OnDisable() {
    if (auto* system = AnimationSystem::Current()) system->Remove(this);
}

void Animator::SetController(AnimatorController* controller) {
    // Setting the same controller again keeps the running state and parameters, unless a restart
    // is still due.
    if (controller == m_Controller && !m_restartPending) return;
    m_Controller = controller;
    restart();
}

// Resets the state machine but, unlike Restart, leaves the nodes where they are. Without a
// controller, or with one that has no states, m_current ends as -1, which Advance and the state
// getters test before indexing States().
void Animator::restart() {
    m_restartPending = false;
    m_parameters.clear();
    m_current = m_previous = -1;
    m_time = m_previousTime = m_fadeElapsed = m_fadeDuration = 0.f;
    if (!m_Controller) return;
    for (const AnimatorParameter& p : m_Controller->Parameters())
        m_parameters.push_back({p.m_Name, p.m_Type, p.m_DefaultFloat, p.m_DefaultInt, p.m_DefaultBool});
    m_current = m_Controller->DefaultStateIndex();
}

// The bindings are kept on purpose: they hold the rest pose from before the first clip moved the
// nodes, and binding again at this point would record an animated pose as rest.
void Animator::Restart() {
    restart();
    for (const Binding& b : m_bindings)
        if (Node* n = b.node.Get()) {
            n->SetLocalPosition(b.restPosition);
            n->SetLocalRotation(b.restRotation);
            n->SetLocalScale(b.restScale);
        }
}

// Both are cleared together, since the map stores indices into m_bindings. The next sample looks
// up every path it needs again, including those that failed before, and takes the nodes'
// transforms at that moment as the new rest pose.
void Animator::Rebind() {
    m_bindings.clear();
    m_bindingByPath.clear();
}

// --- parameters ---------------------------------------------------------------------------

const Animator::Parameter* Animator::find(std::string_view name) const {
    for (const Parameter& p : m_parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Lookup for the setters: the type must match as well as the name, and a miss logs a warning and
// leaves the parameters unchanged. The const overload behind the getters ignores the type and
// stays silent.
Animator::Parameter* Animator::find(std::string_view name, AnimatorParameterType type, const char* what) {
    for (Parameter& p : m_parameters)
        if (p.name == name && p.type == type) return &p;
    Log::Warning("Animator on {0}: {1} skipped, no {2} parameter \"{3}\"", GetNode() ? GetNode()->Name() : "?", what,
                 typeName(type), name);
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = find(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->b;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = find(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = find(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = find(name);
    return p ? p->f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = find(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = find(name);
    return p ? p->i : 0;
}

// --- states -------------------------------------------------------------------------------

std::string Animator::GetCurrentStateName() const {
    if (!m_Controller || m_current < 0) return {};
    return m_Controller->States()[m_current].m_Name;
}

// The index parameter is rounded and clamped to the list: with three clips, 1.6 gives index 2, 7
// also gives 2 and -1 gives 0. It is read on each call, so changing it mid-state swaps the clip
// while the state's clock runs on.
const AnimationClip* Animator::clipOf(int state) const {
    const AnimatorState& s = m_Controller->States()[state];
    if (!s.m_Clips.empty()) {
        int index = 0;
        if (const Parameter* p = s.m_IndexParameter.empty() ? nullptr : find(s.m_IndexParameter))
            index = p->type == AnimatorParameterType::Int ? p->i : static_cast<int>(std::lround(p->f));
        index = std::clamp(index, 0, static_cast<int>(s.m_Clips.size()) - 1);
        // An empty slot falls through to m_Clip, which can be null too, so callers test the
        // result.
        if (s.m_Clips[index]) return s.m_Clips[index];
    }
    return s.m_Clip;
}

const AnimationClip* Animator::CurrentClip() const {
    return (m_Controller && m_current >= 0) ? clipOf(m_current) : nullptr;
}

// A speed parameter of 0.5 with m_Speed 2 gives 1. Zero freezes the state, a negative product
// plays it backwards, and a name that matches no parameter leaves m_Speed as it is.
float Animator::speedOf(int state) const {
    const AnimatorState& s = m_Controller->States()[state];
    float speed = s.m_Speed;
    if (!s.m_SpeedParameter.empty())
        if (const Parameter* p = find(s.m_SpeedParameter)) speed *= p->type == AnimatorParameterType::Int ? p->i : p->f;
    return speed;
}

// Not wrapped for looping states: 3 s into a 2 s clip gives 1.5, so an exit time of 1.5 means one
// and a half laps.
float Animator::normalized(int state, float time) const {
    const AnimationClip* clip = clipOf(state);
    float length = clip ? clip->Length() : 0.f;
    // A state without a clip of its own lasts one second.
    return length > 0.f ? time / length : time;
}

float Animator::NormalizedTime() const {
    return (m_Controller && m_current >= 0) ? normalized(m_current, m_time) : 0.f;
}

// All conditions must hold. An empty list passes, while an unknown parameter blocks the
// transition. Values are compared as floats, with bools and triggers counting as 1 or 0.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.m_Conditions) {
        const Parameter* p = find(c.m_Parameter);
        if (!p) return false;
        float value = p->type == AnimatorParameterType::Float ? p->f
                      : p->type == AnimatorParameterType::Int ? static_cast<float>(p->i)
                                                              : (p->b ? 1.f : 0.f);
        bool ok = false;
        switch (c.m_Mode) {
        case AnimatorConditionMode::If: ok = value != 0.f; break;
        case AnimatorConditionMode::IfNot: ok = value == 0.f; break;
        case AnimatorConditionMode::Greater: ok = value > c.m_Threshold; break;
        case AnimatorConditionMode::Less: ok = value < c.m_Threshold; break;
        case AnimatorConditionMode::Equals: ok = value == c.m_Threshold; break;
        case AnimatorConditionMode::NotEqual: ok = value != c.m_Threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs only once a transition is sure to start, so a failed attempt leaves its triggers set for
// another transition or a later frame.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.m_Conditions)
        for (Parameter& p : m_parameters)
            if (p.name == c.m_Parameter && p.type == AnimatorParameterType::Trigger) p.b = false;
}

// Starts at most one transition per call. Any-state transitions go before those of the current
// state, and in each list the first that passes wins, so list order is priority.
bool Animator::tryTransitions() {
    auto attempt = [&](const AnimatorTransition& t, bool anyState) {
        // A transition with neither conditions nor exit time would fire every frame.
        if (t.m_Conditions.empty() && !t.m_HasExitTime) return false;
        int to = m_Controller->StateIndex(t.m_To);
        if (to < 0) return false;
        if (anyState && to == m_current && !t.m_CanTransitionToSelf) return false;
        // A threshold, not a moment: with m_ExitTime 0.9, a condition that becomes true at 2.3
        // still fires at once.
        if (t.m_HasExitTime && normalized(m_current, m_time) < t.m_ExitTime) return false;
        if (!conditionsHold(t)) return false;
        consumeTriggers(t);
        startTransition(t, to);
        return true;
    };
    for (const AnimatorTransition& t : m_Controller->AnyStateTransitions())
        if (attempt(t, true)) return true;
    const std::string& from = m_Controller->States()[m_current].m_Name;
    for (const AnimatorTransition& t : m_Controller->Transitions())
        if (t.m_From == from && attempt(t, false)) return true;
    return false;
}

// The old state's clock moves to the previous slot, so the outgoing clip continues from where it
// was while the new one starts at 0. Without a duration the switch is a cut, and m_previous = -1
// keeps Advance from dividing by a zero fade time.
void Animator::startTransition(const AnimatorTransition& t, int to) {
    if (t.m_Duration > 0.f) {
        m_previous = m_current;
        m_previousTime = m_time;
        m_fadeDuration = t.m_Duration;
        m_fadeElapsed = 0.f;
    } else {
        m_previous = -1;
    }
    m_current = to;
    m_time = 0.f;
}

// --- pose ---------------------------------------------------------------------------------

int Animator::bind(const std::string& path) {
    // Failed lookups are cached as -1 too, so a missing path warns once and is not searched for
    // again until Rebind.
    auto it = m_bindingByPath.find(path);
    if (it != m_bindingByPath.end()) return it->second;
    Node* n = path.empty() ? GetNode() : GetNode()->Find(path);
    int index = -1;
    if (n) {
        index = static_cast<int>(m_bindings.size());
        // The rest pose is taken here, during sampling, before apply writes to the newly bound
        // node.
        m_bindings.push_back({Handle<Node>(n), n->LocalPosition(), n->LocalRotation(), n->LocalScale()});
    } else {
        Log::Warning("Animator on {0}: no node at path \"{1}\"", GetNode()->Name(), path);
    }
    m_bindingByPath.emplace(path, index);
    return index;
}

void Animator::sample(int state, float time, Pose& pose) {
    // Only the flags are cleared. Values from earlier frames may remain in the other arrays, but
    // apply checks the flag before reading one.
    std::fill(pose.has.begin(), pose.has.end(), 0);
    const AnimationClip* clip = clipOf(state);
    if (!clip) return;
    const float length = clip->Length();
    float t = time;
    if (length > 0.f) {
        if (m_Controller->States()[state].m_Loop) {
            // With a length of 2, time 5 wraps to 1 and time -0.5, reached by playing backwards,
            // to 1.5.
            t = std::fmod(time, length);
            if (t < 0.f) t += length;
            // Exactly at the end of a lap shows the last key, not the first.
            if (t == 0.f && time > 0.f) t = length;
        } else {
            t = std::clamp(time, 0.f, length);
        }
    }
    for (const AnimationTrack& track : clip->Tracks()) {
        int i = bind(track.m_Path);
        if (i < 0) continue;
        // bind may have just added a slot. The four arrays grow together, so the size of `has`
        // speaks for all of them.
        if (pose.has.size() < m_bindings.size()) {
            pose.has.resize(m_bindings.size(), 0);
            pose.position.resize(m_bindings.size());
            pose.rotation.resize(m_bindings.size());
            pose.scale.resize(m_bindings.size());
        }
        glm::vec3 v = track.Sample(t);
        switch (track.m_Property) {
        case AnimatedProperty::Position:
            pose.position[i] = v;
            pose.has[i] |= kHasPosition;
            break;
        case AnimatedProperty::Rotation:
            // Keys are interpolated as angles and converted afterwards, so keys at 0 and 360
            // degrees make a full turn; the quaternion is what lets a fade use slerp.
            pose.rotation[i] = math::EulerToQuat(v);
            pose.has[i] |= kHasRotation;
            break;
        case AnimatedProperty::Scale:
            pose.scale[i] = v;
            pose.has[i] |= kHasScale;
            break;
        }
    }
}

// A property is written when at least one pose has it, and the side that lacks it uses the rest
// value. Fading from a clip that holds a node at x = 4 to one that doesn't move it, with rest x =
// 0, gives x = 3 at weight 0.25. Without `from`, the target is written directly and the weight is
// ignored.
void Animator::apply(const Pose* from, const Pose& to, float weight) {
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        Node* n = m_bindings[i].node.Get();
        if (!n) continue;
        const Binding& b = m_bindings[i];
        // The current state is sampled first, so its pose can be shorter than m_bindings when the
        // outgoing clip then binds more nodes. A slot past the end counts as not animated.
        unsigned char hasTo = i < to.has.size() ? to.has[i] : 0;
        unsigned char hasFrom = (from && i < from->has.size()) ? from->has[i] : 0;
        if (!(hasTo | hasFrom)) continue;
        auto pick = [&](unsigned char bit, const std::vector<glm::vec3>& fromValues,
                        const std::vector<glm::vec3>& toValues, const glm::vec3& rest) {
            glm::vec3 a = (hasFrom & bit) ? fromValues[i] : rest;
            glm::vec3 c = (hasTo & bit) ? toValues[i] : rest;
            return from ? glm::mix(a, c, weight) : c;
        };
        // Stands in for the missing source arrays; pick never indexes it, because hasFrom is 0
        // without `from`.
        static const std::vector<glm::vec3> none;
        if ((hasTo | hasFrom) & kHasPosition)
            n->SetLocalPosition(pick(kHasPosition, from ? from->position : none, to.position, b.restPosition));
        if ((hasTo | hasFrom) & kHasScale)
            n->SetLocalScale(pick(kHasScale, from ? from->scale : none, to.scale, b.restScale));
        if ((hasTo | hasFrom) & kHasRotation) {
            glm::quat a = (hasFrom & kHasRotation) ? from->rotation[i] : b.restRotation;
            glm::quat c = (hasTo & kHasRotation) ? to.rotation[i] : b.restRotation;
            n->SetLocalRotation(from ? glm::slerp(a, c, weight) : c);
        }
    }
}

void Animator::Advance(float dt) {
    if (m_restartPending) restart();
    if (!m_Controller || m_current < 0 || !GetNode()) return;
    m_time += dt * speedOf(m_current);
    if (m_previous >= 0) {
        m_previousTime += dt * speedOf(m_previous);
        // The fade clock ignores state speed, so a cross-fade takes m_Duration even when either
        // state is slowed or frozen.
        m_fadeElapsed += dt;
        // Ending the fade before the transition check lets the next transition start in the same
        // frame.
        if (m_fadeElapsed >= m_fadeDuration) m_previous = -1;
    }
    // A new transition waits for the running cross-fade to end.
    if (m_previous < 0) tryTransitions();
    // Sampled after the transition check, so a cut shows the new state in this frame, while a new
    // fade starts at weight 0 and still shows the outgoing pose.
    sample(m_current, m_time, m_poseB);
    if (m_previous >= 0) {
        sample(m_previous, m_previousTime, m_poseA);
        // m_fadeDuration is above zero here, because startTransition sets m_previous only for a
        // positive duration. 0.1 s into a 0.25 s fade gives weight 0.4.
        apply(&m_poseA, m_poseB, std::clamp(m_fadeElapsed / m_fadeDuration, 0.f, 1.f));
    } else {
        apply(nullptr, m_poseB, 1.f);
    }
}

}  // namespace engine
