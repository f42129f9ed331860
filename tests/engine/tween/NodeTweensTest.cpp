/*
 * Plays tweens on scene nodes by stepping a Runtime a known number of frames and compares the
 * resulting transforms with values worked out by hand. A frame is 1/60 s, so RunFrames(30) is half
 * of a one-second tween. The fixture puts the node under a moved and scaled parent, which makes
 * world and local results differ. Several tests chain tweens, each starting where the one before
 * left the node, so their steps cannot be reordered freely. PathCurve is also checked directly,
 * without a runtime.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/tween/NodeTweens.h"

using namespace engine;

namespace {
// Compares axis by axis with EXPECT rather than ASSERT, so one bad vector reports each wrong
// component and the test goes on. Tests use EXPECT_EQ instead where a tween must land exactly on
// its end.
void expectVecNear(const glm::vec3& a, const glm::vec3& b, float eps, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}
}  // namespace

// The member order matters: the initialisers of manager, parent and node call into runtime, so
// runtime has to be declared first. GoogleTest builds a new fixture for each test, so no tween or
// transform carries over between tests.
class NodeTweensTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Has to be in place before a test calls a Tweens factory, because without a manager the
    // factories return inert handles.
    TweenManager* manager = runtime.AddSystem<TweenManager>();
    Node* parent = runtime.GetScene().CreateNode("parent");
    Node* node = runtime.GetScene().CreateNode("node", parent);

    void SetUp() override {
        // With this offset and the scale of 2, a local position p is the world position (10, 0, 0)
        // + 2 * p while the parent is unrotated. Mixing up the spaces therefore gives a visibly
        // wrong number.
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalScale(glm::vec3(2.f));
    }
};

TEST_F(NodeTweensTest, WorldLocalAndPerAxisMoves) {
    // The node starts at local zero, which is world (10, 0, 0). Only y changes, from 0 to 4, so 30
    // of 60 linear frames give 2.
    Tweens::Move(node, {10, 4, 0}, 1.f).SetEase(Ease::Linear);
    runtime.RunFrames(30);
    expectVecNear(node->Position(), {10, 2, 0}, 1e-4f, "world half way");
    runtime.RunFrames(30);
    expectVecNear(node->Position(), {10, 4, 0}, 1e-5f);
    expectVecNear(node->LocalPosition(), {0, 2, 0}, 1e-5f, "parent scale 2 halves the local offset");

    // No ease is set here because only the end is checked, and the ease does not affect that.
    Tweens::MoveLocal(node, {1, 2, 3}, 0.5f);
    runtime.RunFrames(30);
    expectVecNear(node->LocalPosition(), {1, 2, 3}, 1e-5f);

    // Per-axis moves write only their axis, so two of them run side by side.
    Tweens::MoveX(node, 20.f, 0.5f);
    // The move before left the node at local (1, 2, 3), which is world (12, 4, 6). One tween takes
    // world x to 20 while the other takes local z to 0, and y must stay at 4. If either wrote the
    // whole vector, it would undo the other's axis.
    Tweens::MoveZ(node, 0.f, 0.5f, TweenSpace::Local);
    runtime.RunFrames(30);
    expectVecNear(node->Position(), {20, 4, 0}, 1e-4f, "local z 0 under the parent is world z 0");
}

TEST_F(NodeTweensTest, RotateToTakesTheShortWayInWorldOrLocalSpace) {
    // Turning the parent makes the node's unchanged local yaw of 0 a world yaw of 90, which is
    // where the world-space turn begins. Ending at world 180 leaves local 180 - 90 = 90, the start
    // of the second turn.
    parent->SetLocalEulerAngles({0, 90, 0});
    Tweens::Rotate(node, {0, 180, 0}, 1.f).SetEase(Ease::Linear);
    runtime.RunFrames(30);
    expectVecNear(node->EulerAngles(), {0, 135, 0}, 0.05f, "from 90 to 180 in world space");
    runtime.RunFrames(30);
    expectVecNear(node->EulerAngles(), {0, 180, 0}, 0.01f);
    expectVecNear(node->LocalEulerAngles(), {0, 90, 0}, 0.01f);

    // From 90 to 350 is +260 one way and -100 the other. Half of -100 from 90 is 40; the long way
    // would pass 220 instead.
    Tweens::Rotate(node, {0, 350, 0}, 1.f, TweenSpace::Local).SetEase(Ease::Linear);
    runtime.RunFrames(30);
    expectVecNear(node->LocalEulerAngles(), {0, 40, 0}, 0.05f, "90 -> 350 the short way passes 40");
    runtime.RunFrames(30);
    expectVecNear(node->LocalEulerAngles(), {0, 350, 0}, 0.01f);
}

// A turn by 360 or 720 ends at the orientation it began with, so interpolating between start and
// end orientations would show no movement. The cases look part way through to prove that the full
// angle is travelled.
TEST_F(NodeTweensTest, RotateByTurnsTheFullAngle) {
    struct Case {
        float angle;
        int frames;  // of a 1 s linear turn
        float expectedYaw;
    };
    const Case cases[] = {
        {90.f, 30, 45.f}, {180.f, 30, 90.f}, {360.f, 30, 180.f}, {360.f, 45, 270.f}, {720.f, 15, 180.f},
        {720.f, 40, 120.f}, {-360.f, 15, 270.f},
    };
    for (const auto& c : cases) {
        // Each case needs the same start, as the expected yaws are measured from zero.
        node->SetLocalRotation(glm::quat(1, 0, 0, 0));
        Tweens::RotateBy(node, {0, c.angle, 0}, 1.f).SetEase(Ease::Linear);
        runtime.RunFrames(c.frames);
        // DeltaAngle is used because yaw wraps: 720 degrees after 40 of 60 frames is 480, which is
        // the same heading as 120, and -360 after 15 frames is -90, the same as 270.
        EXPECT_NEAR(math::DeltaAngle(node->LocalEulerAngles().y, c.expectedYaw), 0.f, 0.1f)
            << "by " << c.angle << " after " << c.frames << " frames";
        // Brings each case to 61 frames in total, one more than the turn needs, so the tween is
        // finished and gone before the next case resets the rotation.
        runtime.RunFrames(61 - c.frames);
        EXPECT_NEAR(math::DeltaAngle(node->LocalEulerAngles().y, c.angle), 0.f, 0.01f) << "by " << c.angle;
        EXPECT_EQ(manager->ActiveCount(), 0);
    }
}

TEST_F(NodeTweensTest, RelativeRotateBy360PassesThrough180) {
    std::vector<glm::vec3> forward;
    // The callback samples the direction after each frame's write, so index i holds the state
    // after i + 1 frames. Index 14 is therefore 15/60 of the turn, or 90 degrees, which takes
    // forward from +Z to +X.
    Tweens::RotateBy(node, {0, 360, 0}, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        forward.push_back(node->Forward());
    });
    runtime.RunFrames(60);
    // An ASSERT, because the fixed indices below would read past the end of a shorter vector.
    ASSERT_EQ(forward.size(), 60u);
    expectVecNear(forward[14], {1, 0, 0}, 1e-4f, "a quarter turn after a quarter of the time");
    expectVecNear(forward[29], {0, 0, -1}, 1e-4f, "facing backwards half way");
    expectVecNear(forward[44], {-1, 0, 0}, 1e-4f);
    expectVecNear(forward.back(), {0, 0, 1}, 1e-5f);
}

// The start is tilted so that the order of multiplication shows. A turn about the node's own axes
// multiplies on the right of the start rotation, one about the world's axes on the left, and for
// these two rotations the products differ.
TEST_F(NodeTweensTest, RotateByLocalTurnsAboutOwnAxesAndWorldAboutTheWorlds) {
    const glm::quat tilted = math::EulerToQuat({0, 0, 90});
    const glm::quat byX = math::EulerToQuat({90, 0, 0});
    node->SetLocalRotation(tilted);
    Tweens::RotateBy(node, {90, 0, 0}, 0.5f, TweenSpace::Local);
    runtime.RunFrames(30);
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared: 1 means equal whichever sign came out.
    EXPECT_NEAR(std::abs(glm::dot(node->LocalRotation(), tilted * byX)), 1.f, 1e-5f);

    // With the parent at identity the node's world rotation equals its local one, so the expected
    // product needs no parent term.
    parent->SetLocalRotation(glm::quat(1, 0, 0, 0));
    node->SetLocalRotation(tilted);
    Tweens::RotateBy(node, {90, 0, 0}, 0.5f, TweenSpace::World);
    runtime.RunFrames(30);
    EXPECT_NEAR(std::abs(glm::dot(node->Rotation(), byX * tilted)), 1.f, 1e-5f);
}

TEST_F(NodeTweensTest, IncrementalRotateByKeepsTurning) {
    // A round of 0.25 s is 15 frames. Incremental makes each round begin where the last one ended;
    // with restarting rounds the yaw would never leave the range from 0 to 90.
    Tweens::RotateBy(node, {0, 90, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    runtime.RunFrames(15 * 6 + 7);  // six quarter turns and a bit more
    float yaw = node->LocalEulerAngles().y;
    // Six rounds give 540 and 7 of 15 frames add 42, so the total is 582 degrees, a heading of
    // 222.
    EXPECT_NEAR(math::DeltaAngle(yaw, 540.f + 90.f * 7.f / 15.f), 0.f, 0.2f);
}

TEST_F(NodeTweensTest, LookAtTurnsTheForwardAxisTowardsThePoint) {
    parent->SetLocalScale(glm::vec3(1.f));
    // The point is taken relative to the node's world position because the parent's offset puts
    // the node at x = 10, not at the origin. The direction is then (3, 0, 3) whatever that offset
    // is.
    const glm::vec3 point = node->Position() + glm::vec3(3, 0, 3);
    Tweens::LookAt(node, point, 0.5f);
    runtime.RunFrames(30);
    expectVecNear(node->Forward(), glm::normalize(glm::vec3(1, 0, 1)), 1e-4f);
}

TEST_F(NodeTweensTest, UniformAndPerAxisScale) {
    Tweens::Scale(node, 3.f, 0.5f);
    runtime.RunFrames(30);
    EXPECT_EQ(node->LocalScale(), glm::vec3(3.f));
    // Runs from 3 to 0.5, so half way is 3 - 1.25 = 1.75. The other two axes must keep the 3 left
    // by the uniform tween.
    Tweens::ScaleY(node, 0.5f, 0.5f).SetEase(Ease::Linear);
    runtime.RunFrames(15);
    expectVecNear(node->LocalScale(), {3.f, 1.75f, 3.f}, 1e-4f);
    runtime.RunFrames(15);
    EXPECT_EQ(node->LocalScale(), glm::vec3(3.f, 0.5f, 3.f));
}

// Covers one swing and many, full, half and no elasticity. The same node is punched case after
// case, so the exact return to rest matters: a small error each time would add up.
TEST_F(NodeTweensTest, PunchEndsExactlyAtItsStartAndOvershootsByItsElasticity) {
    struct Case {
        float elasticity;
        int vibrato;
    };
    const Case cases[] = {{1.f, 1}, {1.f, 10}, {0.5f, 4}, {0.f, 5}};
    const glm::vec3 rest(1.3f, 0.7f, 2.9f);
    const glm::vec3 punch(0.6f, -0.3f, 0.f);
    for (const auto& c : cases) {
        node->SetLocalScale(rest);
        float most = -1e9f, least = 1e9f;  // signed offset along the punch, in punch lengths
        int writes = 0;
        Tweens::PunchScale(node, punch, 2.f, c.vibrato, c.elasticity).OnUpdate([&] {
            // Projects the offset onto the punch and divides by its squared length, giving 1 at
            // the whole punch, 0 at rest and a negative number on the far side. This keeps the
            // sign even though the punch's y is negative.
            float along = glm::dot(node->LocalScale() - rest, punch) / glm::dot(punch, punch);
            most = std::max(most, along);
            least = std::min(least, along);
            ++writes;
        });
        // Two seconds are 120 frames; the ten extra ones show that a finished punch writes nothing
        // more.
        runtime.RunFrames(130);
        EXPECT_EQ(writes, 120);
        EXPECT_EQ(node->LocalScale().x, rest.x) << "exactly, not nearly: vibrato " << c.vibrato;
        EXPECT_EQ(node->LocalScale().y, rest.y);
        EXPECT_EQ(node->LocalScale().z, rest.z);
        // The peak can fall between two frames, so the sampled maximum may stay slightly under 1.
        EXPECT_GT(most, 0.9f) << "pushed by (nearly) the whole vector";
        EXPECT_LE(most, 1.f + 1e-5f);
        if (c.vibrato == 1) {
            EXPECT_GE(least, -1e-5f) << "a single swing never crosses back";
        } else {
            // The first swing back is the biggest: (n-1)/n of the push, scaled by the elasticity.
            float deepest = c.elasticity * static_cast<float>(c.vibrato - 1) / static_cast<float>(c.vibrato);
            // For vibrato 4 and elasticity 0.5 the depth is 0.5 * 3/4 = 0.375, and with elasticity
            // 0 it is 0, so the value never swings past rest. The tolerance again allows for a
            // peak between frames.
            EXPECT_NEAR(-least, deepest, 0.03f) << "elasticity " << c.elasticity;
        }
    }
}

TEST_F(NodeTweensTest, EndlessPunchPositionKilledWithCompletionRestsAtTheStart) {
    node->SetLocalPosition({0.25f, -1.5f, 4.f});
    TweenHandle pulse = Tweens::PunchPosition(node, {0, 0.3f, 0}, 0.35f, 3, 1.f).SetLoops(-1);
    // 100 frames are about 1.67 s, or 4.76 rounds of 0.35 s, so the kill comes in the middle of a
    // swing. The check on y below makes sure the node really is away from its start.
    runtime.RunFrames(100);
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_NE(node->LocalPosition().y, -1.5f);
    pulse.Kill(true);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0.25f, -1.5f, 4.f));
}

TEST_F(NodeTweensTest, LinearPathVisitsEveryPointAtEvenSpeed) {
    parent->SetLocalScale(glm::vec3(1.f));
    node->SetPosition({0, 0, 0});
    // Three legs of lengths 2, 2 and 4 from wherever the node is.
    Tweens::Path(node, {{2, 0, 0}, {2, 2, 0}, {2, 2, 4}}, 1.f).SetEase(Ease::Linear);
    // The whole path is 8 long, so 15 of 60 frames cover 2 units, the first leg. After 45 frames 6
    // units are covered, which is 2 into the last leg. Time is shared by length, not equally per
    // leg.
    runtime.RunFrames(15);
    expectVecNear(node->Position(), {2, 0, 0}, 1e-4f, "a quarter of the length");
    runtime.RunFrames(15);
    expectVecNear(node->Position(), {2, 2, 0}, 1e-4f, "half");
    runtime.RunFrames(15);
    expectVecNear(node->Position(), {2, 2, 2}, 1e-4f);
    runtime.RunFrames(15);
    EXPECT_EQ(node->Position(), glm::vec3(2, 2, 4));
}

TEST_F(NodeTweensTest, CatmullRomPathIsSmoothAndThroughItsPoints) {
    node->SetLocalPosition({0, 0, 0});
    std::vector<glm::vec3> seen;
    Tweens::Path(node, {{1, 1, 0}, {2, 0, 0}}, 1.f, PathType::CatmullRom, TweenSpace::Local)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(node->LocalPosition()); });
    runtime.RunFrames(60);
    // Index 29 is the 30th of 60 updates, so this is the half-way sample.
    expectVecNear(seen[29], {1, 1, 0}, 0.02f, "the middle point half way (the curve is symmetric)");
    EXPECT_EQ(seen.back(), glm::vec3(2, 0, 0));
    float highest = 0.f;
    for (auto& p : seen) highest = std::max(highest, p.y);
    EXPECT_LT(highest, 1.05f) << "no wild overshoot above the middle point";
    // No corner at the middle point: successive steps keep about the same direction.
    for (std::size_t i = 2; i < seen.size(); ++i) {
        glm::vec3 a = seen[i - 1] - seen[i - 2];
        glm::vec3 b = seen[i] - seen[i - 1];
        // A dot product of 0.95 allows a bend of about 18 degrees between frames. Straight legs
        // from (0, 0) over (1, 1) to (2, 0) would meet at a right angle and give 0.
        EXPECT_GT(glm::dot(glm::normalize(a), glm::normalize(b)), 0.95f) << "at frame " << i;
    }
}

TEST(PathCurveTest, EvenSpeedAndExactEnds) {
    PathCurve straight({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, PathType::Linear);
    EXPECT_FLOAT_EQ(straight.Length(), 4.f);
    expectVecNear(straight.Evaluate(0.25f), {1, 0, 0}, 1e-5f);
    // Evaluate takes a fraction of the length: 0.5 of 4 is 2 units, of which the first leg uses 1
    // and the second the other 1.
    expectVecNear(straight.Evaluate(0.5f), {1, 1, 0}, 1e-5f);
    EXPECT_EQ(straight.Evaluate(1.f), glm::vec3(1, 3, 0));
    EXPECT_EQ(straight.Evaluate(1.2f), glm::vec3(1, 3, 0)) << "overshooting eases stop at the end";
    EXPECT_EQ(straight.Evaluate(-0.1f), glm::vec3(0, 0, 0));
    // Degenerate curves still answer: a single point is returned for the fraction asked here, and
    // a curve without points gives the origin.
    EXPECT_EQ(PathCurve({{4, 4, 4}}, PathType::CatmullRom).Evaluate(0.5f), glm::vec3(4, 4, 4));
    EXPECT_EQ(PathCurve().Evaluate(0.5f), glm::vec3(0.f));
}

TEST_F(NodeTweensTest, FloatTweenHandsEveryValueToItsSetterAndDiesWithItsTarget) {
    std::vector<float> values;
    Tweens::Float(2.f, 4.f, 0.1f, [&](float v) { values.push_back(v); }, node).SetEase(Ease::Linear);
    runtime.RunFrames(10);
    // 0.1 s is 6 frames, and the setter is called once in each. The count also shows that nothing
    // is written at creation or in the 4 frames after the end.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_NEAR(values[2], 3.f, 1e-4f);
    EXPECT_EQ(values.back(), 4.f);

    values.clear();
    Tweens::Float(0.f, 1.f, 1.f, [&](float v) { values.push_back(v); }, node);
    runtime.RunFrames(3);
    // The parent is destroyed, not the tween's target, so the tween still writes once more: 3
    // values before and 1 in the frame of the destruction.
    Object::Destroy(parent);
    runtime.RunFrames(5);
    EXPECT_EQ(values.size(), 4u) << "a child of a destroyed node plays out that frame and is gone after it";
}

TEST_F(NodeTweensTest, MissingNodeLogsAndReturnsAnInertHandle) {
    // Must exist before the call that logs, or the warning would not be captured.
    Log::Capture capture;
    TweenHandle h = Tweens::Move(nullptr, {1, 1, 1}, 1.f).SetEase(Ease::Linear);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(capture.Contains("A tween was asked for a missing node; nothing is animated.", LogLevel::Warning));
    EXPECT_EQ(manager->ActiveCount(), 0);
}
