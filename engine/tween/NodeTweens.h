#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/PunchCurve.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Node;

// World: positions and rotations in world space; Local: relative to the parent. A rotation
// BY in Local space turns about the node's own axes, in World space about the world's.
enum class TweenSpace { World, Local };

// The tween factories. Each tween starts on the current runtime's TweenManager and is tied
// to its node (dropped when the node dies); values are read when the delay is over.
class Tweens {
public:
    // --- generic -------------------------------------------------------------------------
    // Any float, vec2, vec3, vec4 or quat value through a getter and a setter.
    template <class G, class S>
    static TweenHandle To(G getter, S setter, const std::decay_t<std::invoke_result_t<G>>& end, float duration,
                          Object* target = nullptr) {
        using T = std::decay_t<std::invoke_result_t<G>>;
        auto tween = std::make_shared<ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                     std::function<void(const T&)>(std::move(setter)), end, duration);
        return Start(std::move(tween), target);
    }
    // A float from `from` to `to`, handed to `onValue` at every update.
    static TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue,
                             Object* target = nullptr);
    // Pushes the value by `punch` and lets it spring back to where it started (see PunchCurve).
    template <class G, class S>
    static TweenHandle Punch(G getter, S setter, const std::decay_t<std::invoke_result_t<G>>& punch, float duration,
                             int vibrato = 10, float elasticity = 1.f, Object* target = nullptr) {
        using T = std::decay_t<std::invoke_result_t<G>>;
        auto tween = std::make_shared<ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                     std::function<void(const T&)>(std::move(setter)), T{}, duration);
        tween->SetEase(Ease::Linear);
        tween->SetEvaluator([punch, vibrato, elasticity](const T& rest, const T&, float t) {
            return rest + punch * PunchCurve::Evaluate(t, vibrato, elasticity);
        });
        return Start(std::move(tween), target);
    }
    static SequenceHandle Sequence(Object* target = nullptr);

    // --- node position -------------------------------------------------------------------
    static TweenHandle Move(Node* node, const glm::vec3& position, float duration);
    static TweenHandle MoveLocal(Node* node, const glm::vec3& position, float duration);
    static TweenHandle MoveX(Node* node, float x, float duration, TweenSpace space = TweenSpace::World);
    static TweenHandle MoveY(Node* node, float y, float duration, TweenSpace space = TweenSpace::World);
    static TweenHandle MoveZ(Node* node, float z, float duration, TweenSpace space = TweenSpace::World);
    // Through `points` from wherever the node is when the tween starts, at even speed.
    static TweenHandle Path(Node* node, std::vector<glm::vec3> points, float duration,
                            PathType type = PathType::Linear, TweenSpace space = TweenSpace::World,
                            int resolution = 10);
    // Local position pushed by `punch` and back to exactly where it was.
    static TweenHandle PunchPosition(Node* node, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1.f);

    // --- node rotation -------------------------------------------------------------------
    // To Euler angles in degrees, the shortest way.
    static TweenHandle Rotate(Node* node, const glm::vec3& eulerDegrees, float duration,
                              TweenSpace space = TweenSpace::World);
    static TweenHandle RotateQuaternion(Node* node, const glm::quat& rotation, float duration,
                                        TweenSpace space = TweenSpace::World);
    // By Euler angles in degrees, the full angle (360 turns once around, 720 twice).
    static TweenHandle RotateBy(Node* node, const glm::vec3& eulerDegrees, float duration,
                                TweenSpace space = TweenSpace::Local);
    // Turns the node's forward (+Z) towards a world point (read when the tween starts).
    static TweenHandle LookAt(Node* node, const glm::vec3& worldPoint, float duration,
                              const glm::vec3& up = {0.f, 1.f, 0.f});

    // --- node scale (local) --------------------------------------------------------------
    static TweenHandle Scale(Node* node, const glm::vec3& scale, float duration);
    static TweenHandle Scale(Node* node, float scale, float duration);
    static TweenHandle ScaleX(Node* node, float x, float duration);
    static TweenHandle ScaleY(Node* node, float y, float duration);
    static TweenHandle ScaleZ(Node* node, float z, float duration);
    // Local scale pushed by `punch` and back to exactly where it was.
    static TweenHandle PunchScale(Node* node, const glm::vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1.f);

    // --- control -------------------------------------------------------------------------
    // Kills the tweens and delayed calls tied to `target`; with `complete` they jump to their end first.
    static int Kill(const Object* target, bool complete = false);
    static int KillId(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    // Tweens and delayed calls running now (top level; sequence steps count with their sequence).
    static int PlayingCount();

    // Hands a tween to the current manager; an empty handle when there is none.
    static TweenHandle Start(std::shared_ptr<Tween> tween, Object* target);

private:
    static TweenHandle axisMove(Node* node, int axis, float value, float duration, TweenSpace space);
    static TweenHandle axisScale(Node* node, int axis, float value, float duration);
    static bool checkNode(const Node* node);
};

}  // namespace engine
