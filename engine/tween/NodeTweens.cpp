/*
 * Builds tweens for nodes and plain values by packing a getter, a setter and an end value into a
 * ValueTween, then passing it to Start, which ties it to a target and hands it to the current
 * TweenManager. The getters and setters hold the raw node pointer, so they depend on the node
 * being the tween's target, which is what stops the tween once the node is gone. Start values come
 * from the getter when the tween begins, not when the factory is called, so a later tween can pick
 * up where an earlier one left the node. The control calls at the end only forward to the manager.
 */
#include "engine/tween/NodeTweens.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// T is named at each call, which lets a lambda convert to the std::function parameters; deduction
// from a lambda would fail.
template <class T>
std::shared_ptr<ValueTween<T>> valueTween(std::function<T()> getter, std::function<void(const T&)> setter,
                                          const T& end, float duration) {
    return std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
}

}  // namespace

// With no manager or no tween nothing is started, and the caller gets an empty handle.
TweenHandle Tweens::Start(std::shared_ptr<Tween> tween, Object* target) {
    TweenManager* manager = TweenManager::Instance();
    if (!manager || !tween) return {};
    // Skipped for null, because SetTarget(nullptr) would clear a target the tween already has.
    if (target) tween->SetTarget(target);
    return manager->Add(std::move(tween));
}

// Logs the warning once for all factories; a false result tells the caller to return an empty
// handle before any lambda captures the null pointer.
bool Tweens::checkNode(const Node* node) {
    if (node) return true;
    Log::Warning("A tween was asked for a missing node; nothing is animated.");
    return false;
}

TweenHandle Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue,
                          Object* target) {
    // The getter returns the captured `from`, so the start is fixed at the call however late the
    // tween begins.
    auto tween = valueTween<float>([from] { return from; },
                                   [fn = std::move(onValue)](const float& v) {
                                       // An empty callback is allowed; the tween then only passes
                                       // time.
                                       if (fn) fn(v);
                                   },
                                   to, duration);
    return Start(std::move(tween), target);
}

SequenceHandle Tweens::Sequence(Object* target) {
    auto sequence = std::make_shared<TweenSequence>();
    // Taken before the move below, which leaves `sequence` empty. The returned handle is weak and
    // does not keep the sequence alive.
    std::weak_ptr<TweenSequence> weak = sequence;
    // Get() is null when Start gave back an empty handle, as it does without a manager.
    if (!Start(std::move(sequence), target).Get()) return {};
    return SequenceHandle(weak);
}

// --- position -------------------------------------------------------------------------

TweenHandle Tweens::Move(Node* node, const glm::vec3& position, float duration) {
    if (!checkNode(node)) return {};
    return Start(valueTween<glm::vec3>([node] { return node->Position(); },
                                       [node](const glm::vec3& p) { node->SetPosition(p); }, position, duration),
                 node);
}

TweenHandle Tweens::MoveLocal(Node* node, const glm::vec3& position, float duration) {
    if (!checkNode(node)) return {};
    return Start(valueTween<glm::vec3>([node] { return node->LocalPosition(); },
                                       [node](const glm::vec3& p) { node->SetLocalPosition(p); }, position,
                                       duration),
                 node);
}

// `axis` indexes a glm::vec3, so it must be 0, 1 or 2; the three public wrappers pass exactly
// those.
TweenHandle Tweens::axisMove(Node* node, int axis, float value, float duration, TweenSpace space) {
    if (!checkNode(node)) return {};
    // Captured by both lambdas, so the value is read and written in the same space.
    bool world = space == TweenSpace::World;
    // Only the one axis is written, so other tweens may move the other axes meanwhile.
    return Start(valueTween<float>([node, axis, world] { return (world ? node->Position() : node->LocalPosition())[axis]; },
                                   [node, axis, world](const float& v) {
                                       // The position is read again at every update and one
                                       // component replaced: with the node at (1, 2, 3), axis 1
                                       // and v = 7, it is set to (1, 7, 3).
                                       glm::vec3 p = world ? node->Position() : node->LocalPosition();
                                       p[axis] = v;
                                       if (world) node->SetPosition(p);
                                       else node->SetLocalPosition(p);
                                   },
                                   value, duration),
                 node);
}

TweenHandle Tweens::MoveX(Node* node, float x, float duration, TweenSpace space) {
    return axisMove(node, 0, x, duration, space);
}
TweenHandle Tweens::MoveY(Node* node, float y, float duration, TweenSpace space) {
    return axisMove(node, 1, y, duration, space);
}
TweenHandle Tweens::MoveZ(Node* node, float z, float duration, TweenSpace space) {
    return axisMove(node, 2, z, duration, space);
}

TweenHandle Tweens::Path(Node* node, std::vector<glm::vec3> points, float duration, PathType type,
                         TweenSpace space, int resolution) {
    if (!checkNode(node)) return {};
    // Without a point there is no destination, so this is refused here instead of building a curve
    // of the start position alone.
    if (points.empty()) {
        Log::Warning("A path tween was given no points; nothing is animated.");
        return {};
    }
    bool world = space == TweenSpace::World;
    // The curve is built when the tween starts, from the node's position at that moment.
    auto curve = std::make_shared<PathCurve>();
    // The getter fills `curve` and the evaluator below reads it, so both share one object through
    // the shared_ptr. The getter has to run first; until then the curve is empty and evaluates to
    // the origin.
    auto tween = valueTween<glm::vec3>(
        [node, world, curve, points = std::move(points), type, resolution] {
            glm::vec3 from = world ? node->Position() : node->LocalPosition();
            std::vector<glm::vec3> all;
            all.reserve(points.size() + 1);
            // The current position becomes the first point, so n given points make n segments; a
            // single point still gives a path from here to there.
            all.push_back(from);
            all.insert(all.end(), points.begin(), points.end());
            *curve = PathCurve(std::move(all), type, resolution);
            return from;
        },
        [node, world](const glm::vec3& p) {
            if (world) node->SetPosition(p);
            else node->SetLocalPosition(p);
        },
        glm::vec3(0.f), duration);
    // Both value arguments are ignored, which is why the end passed above can be a zero vector.
    // Only the progress matters, as a fraction of the curve's length.
    tween->SetEvaluator([curve](const glm::vec3&, const glm::vec3&, float u) { return curve->Evaluate(u); });
    return Start(std::move(tween), node);
}

TweenHandle Tweens::PunchPosition(Node* node, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    if (!checkNode(node)) return {};
    // Punch adds its offset to the rest value captured at the start: a punch of (0, 2, 0) at
    // factor 0.5 puts the node one unit above rest. The setter writes all three components, so
    // another tween of the local position running meanwhile competes with it.
    return Punch([node] { return node->LocalPosition(); }, [node](const glm::vec3& p) { node->SetLocalPosition(p); },
                 punch, duration, vibrato, elasticity, node);
}

// --- rotation -------------------------------------------------------------------------

TweenHandle Tweens::Rotate(Node* node, const glm::vec3& eulerDegrees, float duration, TweenSpace space) {
    // Going through a quaternion drops whole turns, so 360 degrees ends as no turn at all;
    // RotateBy is the one that keeps them. The null check happens in RotateQuaternion.
    return RotateQuaternion(node, math::EulerToQuat(eulerDegrees), duration, space);
}

TweenHandle Tweens::RotateQuaternion(Node* node, const glm::quat& rotation, float duration, TweenSpace space) {
    if (!checkNode(node)) return {};
    bool world = space == TweenSpace::World;
    return Start(valueTween<glm::quat>([node, world] { return world ? node->Rotation() : node->LocalRotation(); },
                                       [node, world](const glm::quat& q) {
                                           if (world) node->SetRotation(q);
                                           else node->SetLocalRotation(q);
                                       },
                                       rotation, duration),
                 node);
}

TweenHandle Tweens::RotateBy(Node* node, const glm::vec3& eulerDegrees, float duration, TweenSpace space) {
    if (!checkNode(node)) return {};
    bool world = space == TweenSpace::World;
    // The Euler delta is what is animated, so a turn of 360 or 720 degrees is turned in full.
    auto startRotation = std::make_shared<glm::quat>(1.f, 0.f, 0.f, 0.f);
    // The getter stores the starting rotation and the setter reads it, hence the shared_ptr; a
    // plain capture would give each lambda its own copy.
    return Start(valueTween<glm::vec3>(
                     [node, world, startRotation] {
                         *startRotation = world ? node->Rotation() : node->LocalRotation();
                         // The tweened value is the angle turned so far, so it starts at zero.
                         // With an end of 720 degrees, half progress is 360.
                         return glm::vec3(0.f);
                     },
                     [node, world, startRotation](const glm::vec3& turned) {
                         // Each update applies the whole delta to the stored start instead of
                         // adding to the current rotation, so rounding does not build up and
                         // running backwards retraces the same rotations.
                         glm::quat delta = math::EulerToQuat(turned);
                         // Multiplying the delta on the left turns about the world's axes, on the
                         // right about the node's own. Normalizing keeps the result a unit
                         // quaternion.
                         if (world) node->SetRotation(glm::normalize(delta * *startRotation));
                         else node->SetLocalRotation(glm::normalize(*startRotation * delta));
                     },
                     eulerDegrees, duration),
                 node);
}

TweenHandle Tweens::LookAt(Node* node, const glm::vec3& worldPoint, float duration, const glm::vec3& up) {
    if (!checkNode(node)) return {};
    // The identity end is a placeholder, replaced by the end provider below.
    auto tween = valueTween<glm::quat>([node] { return node->Rotation(); },
                                       [node](const glm::quat& q) { node->SetRotation(q); }, glm::quat(1, 0, 0, 0),
                                       duration);
    // The direction depends on where the node stands, which may have changed since the factory
    // call, so the end rotation is worked out late. It is not a continuous follow of the point.
    tween->SetEndProvider([node, worldPoint, up] {
        glm::vec3 dir = worldPoint - node->Position();
        // Looking at its own position keeps the rotation it has.
        if (glm::dot(dir, dir) < 1e-12f) return node->Rotation();
        return math::LookRotation(dir, up);
    });
    return Start(std::move(tween), node);
}

// --- scale ----------------------------------------------------------------------------

TweenHandle Tweens::Scale(Node* node, const glm::vec3& scale, float duration) {
    if (!checkNode(node)) return {};
    return Start(valueTween<glm::vec3>([node] { return node->LocalScale(); },
                                       [node](const glm::vec3& s) { node->SetLocalScale(s); }, scale, duration),
                 node);
}

// The same factor goes to all three axes, so 2 becomes (2, 2, 2).
TweenHandle Tweens::Scale(Node* node, float scale, float duration) { return Scale(node, glm::vec3(scale), duration); }

// Works like axisMove, but on the local scale: the other two components are re-read at each
// update, so ScaleX and ScaleY can run side by side.
TweenHandle Tweens::axisScale(Node* node, int axis, float value, float duration) {
    if (!checkNode(node)) return {};
    return Start(valueTween<float>([node, axis] { return node->LocalScale()[axis]; },
                                   [node, axis](const float& v) {
                                       glm::vec3 s = node->LocalScale();
                                       s[axis] = v;
                                       node->SetLocalScale(s);
                                   },
                                   value, duration),
                 node);
}

TweenHandle Tweens::ScaleX(Node* node, float x, float duration) { return axisScale(node, 0, x, duration); }
TweenHandle Tweens::ScaleY(Node* node, float y, float duration) { return axisScale(node, 1, y, duration); }
TweenHandle Tweens::ScaleZ(Node* node, float z, float duration) { return axisScale(node, 2, z, duration); }

TweenHandle Tweens::PunchScale(Node* node, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    if (!checkNode(node)) return {};
    // The offset is added to the scale, not multiplied: a punch of 0.5 on a scale of 2 peaks at
    // 2.5.
    return Punch([node] { return node->LocalScale(); }, [node](const glm::vec3& s) { node->SetLocalScale(s); }, punch,
                 duration, vibrato, elasticity, node);
}

// --- control --------------------------------------------------------------------------

int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Instance();
    // Returns the manager's count, or 0 when there is no manager, so calling this without a
    // running runtime is harmless.
    return m ? m->KillTarget(target, complete) : 0;
}

int Tweens::KillId(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::Instance();
    return m ? m->KillId(id, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Instance();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Instance();
    // Without a manager nothing can be running, so the answer is false.
    return m && m->IsTweening(target);
}

int Tweens::PlayingCount() {
    TweenManager* m = TweenManager::Instance();
    return m ? m->PlayingCount() : 0;
}

}  // namespace engine
