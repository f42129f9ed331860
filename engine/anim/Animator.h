#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

// Plays an AnimatorController on the nodes under its node: named parameters drive the
// transitions, states cross-fade over the transition's duration. Disabling it pauses it.
class Animator final : public Component {
    TT_TYPE(Animator)
public:
    AnimatorController* GetController() const { return m_Controller; }
    // A different controller restarts in its default state with its parameter defaults.
    void SetController(AnimatorController* controller);
    bool UsesController(const AnimatorController* controller) const { return m_Controller == controller; }

    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return find(name) != nullptr; }
    bool IsTriggerSet(std::string_view name) const;

    // The state being played (the destination while cross-fading); empty without a controller.
    std::string GetCurrentStateName() const;
    bool IsInState(std::string_view name) const { return !name.empty() && GetCurrentStateName() == name; }
    bool IsInTransition() const { return m_previous >= 0; }
    // Time in the current state divided by its clip length (grows past 1 for non-looping states).
    float NormalizedTime() const;
    // The clip the current state plays now (variant clips follow their index parameter).
    const AnimationClip* CurrentClip() const;

    // Starts over: the default state, every parameter at its default, triggers cleared, and the
    // animated nodes back in the pose they had before the first clip moved them.
    void Restart();

    // Runs transitions and applies the pose for `dt` seconds (the animation system calls it).
    void Advance(float dt);
    // Forgets the bound nodes (after the hierarchy under the animator changed).
    void Rebind();

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct Binding {
        Handle<Node> node;
        glm::vec3 restPosition{0.f};
        glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 restScale{1.f};
    };
    struct Pose {
        std::vector<glm::vec3> position, scale;
        std::vector<glm::quat> rotation;
        std::vector<unsigned char> has;  // bit 0 position, 1 rotation, 2 scale
    };

    void restart();
    const Parameter* find(std::string_view name) const;
    Parameter* find(std::string_view name, AnimatorParameterType type, const char* what);
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    bool tryTransitions();
    void startTransition(const AnimatorTransition& t, int to);
    const AnimationClip* clipOf(int state) const;
    float speedOf(int state) const;
    float normalized(int state, float time) const;
    int bind(const std::string& path);
    void sample(int state, float time, Pose& pose);
    void apply(const Pose* from, const Pose& to, float weight);

    AnimatorController* m_Controller = nullptr;
    std::vector<Parameter> m_parameters;
    int m_current = -1;
    float m_time = 0.f;
    int m_previous = -1;
    float m_previousTime = 0.f;
    float m_fadeDuration = 0.f;
    float m_fadeElapsed = 0.f;
    bool m_restartPending = true;
    std::vector<Binding> m_bindings;
    std::unordered_map<std::string, int> m_bindingByPath;
    Pose m_poseA, m_poseB;
};

}  // namespace engine
