/*
 * Checks the rotation conventions and the position, rotation and scale math of the node hierarchy,
 * then path lookup, sibling order and handles. The Euler tests fix degrees, the order of the axes
 * and +Z as forward, and the expected numbers of the Transform tests build on these conventions.
 * Vectors are compared with a tolerance, because the values pass through floating-point rotations.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// The tolerance applies to each axis, not to the distance. A failure is reported at these lines,
// not at the caller's.
void expectVecNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Euler, RoundTripsIntoZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    // Angles come back wrapped: -90 returns as 270, and 370 as 10. The X angles stay well clear of
    // 90, where Y and Z would turn about the same axis and could not be told apart.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{0, 90, 0}, {0, 90, 0}},       {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 60}, {30, 45, 60}},  {{-30, 10, -20}, {330, 10, 340}}, {{10, 370, 0}, {10, 10, 0}},
        {{0, 180, 0}, {0, 180, 0}},    {{45, 0, 0}, {45, 0, 0}},        {{0, 0, 135}, {0, 0, 135}},
    };
    for (const auto& c : cases) {
        glm::vec3 back = math::QuatToEuler(math::EulerToQuat(c.in));
        expectVecNear(back, c.out);
        // Checked separately because the tolerance above would accept a value just below 0.
        EXPECT_TRUE(back.x >= 0 && back.x < 360 && back.y >= 0 && back.y < 360 && back.z >= 0 && back.z < 360);
    }
}

TEST(Euler, AppliesZThenXThenY) {
    // Z 90 turns +X to +Y; then X 90 turns +Y to +Z; then Y 90 turns +Z to +X.
    glm::quat q = math::EulerToQuat({90, 90, 90});
    // The three turns bring +X back to itself. Another order would not: X, then Y, then Z leaves
    // it at -Z.
    expectVecNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
    // Forward is +Z: yaw 90 points it along +X.
    expectVecNear(math::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Pitch 90 about X points forward down.
    expectVecNear(math::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST(Euler, LookRotationPointsForwardAtTarget) {
    Runtime runtime;
    Node* n = runtime.GetScene().CreateNode("n");
    n->SetPosition({1, 0, 1});
    n->LookAt({1, 0, 5});
    expectVecNear(n->Forward(), {0, 0, 1});
    n->LookAt({-3, 0, 1});
    expectVecNear(n->Forward(), {-1, 0, 0});
    expectVecNear(n->Up(), {0, 1, 0});
    // Yaw 90 points along +X, so facing -X reads as 270.
    expectVecNear(n->EulerAngles(), {0, 270, 0});
}

TEST(Transform, WorldValuesFollowParents) {
    Runtime runtime;
    Node* parent = runtime.GetScene().CreateNode("parent");
    Node* child = parent->CreateChild("child");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // The scale turns the local (0, 0, 1) into (0, 0, 2), yaw 90 turns that into (2, 0, 0), and
    // the parent's position adds 10.
    expectVecNear(child->Position(), {12, 0, 0});
    expectVecNear(child->Forward(), {1, 0, 0});
    expectVecNear(child->LossyScale(), {2, 2, 2});
    child->SetPosition({10, 5, 0});
    // The world offset from the parent is (0, 5, 0). Yaw leaves it alone and the scale of 2 halves
    // it.
    expectVecNear(child->LocalPosition(), {0, 2.5f, 0});
    expectVecNear(parent->InverseTransformPoint(child->Position()), child->LocalPosition());
}

TEST(Transform, ReparentKeepsOrResetsTheWorldPose) {
    Runtime runtime;
    Scene& s = runtime.GetScene();
    Node* a = s.CreateNode("a");
    Node* b = s.CreateNode("b");
    a->SetPosition({1, 2, 3});
    b->SetPosition({-5, 0, 0});
    b->SetEulerAngles({0, 180, 0});
    Node* n = a->CreateChild("n");
    n->SetLocalPosition({1, 0, 0});
    n->SetParent(b, true);
    // The world position is a's (1, 2, 3) plus the local (1, 0, 0), and passing true keeps it
    // across the move.
    expectVecNear(n->Position(), {2, 2, 3});
    expectVecNear(n->EulerAngles(), {0, 0, 0});
    n->SetParent(a, false);
    // Seen from b the offset is (7, 2, 3), and the turn of 180 about Y flips the signs of x and z.
    expectVecNear(n->LocalPosition(), {-7, 2, -3});  // local values stay as they were under b
    EXPECT_EQ(n->Parent(), a);
    EXPECT_EQ(a->ChildCount(), 1u);
    EXPECT_EQ(b->ChildCount(), 0u);
}

TEST(Transform, ReparentRefusesCycles) {
    Runtime runtime;
    Node* a = runtime.GetScene().CreateNode("a");
    Node* b = a->CreateChild("b");
    // b is already below a, so this would close a loop; the call leaves both parents unchanged.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
}

TEST(Transform, FindByPathAndSiblingOrder) {
    Runtime runtime;
    Node* root = runtime.GetScene().CreateNode("root");
    Node* body = root->CreateChild("Body");
    Node* head = body->CreateChild("Head");
    Node* legs = root->CreateChild("Legs");
    EXPECT_EQ(root->Find("Body/Head"), head);
    EXPECT_EQ(root->Find("Body/Nope"), nullptr);
    // The path leaves out the name of the starting node, so it can be handed back to root->Find.
    EXPECT_EQ(head->PathFrom(root), "Body/Head");
    legs->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), legs);
    EXPECT_EQ(body->SiblingIndex(), 1);
}

TEST(Handle, ReadsNullAfterDestructionAndSurvivesCopies) {
    Runtime runtime;
    Node* n = runtime.GetScene().CreateNode("n");
    Handle<Node> h1(n);
    Handle<Node> h2 = h1;
    // Taken while the node is alive, through a conversion to the base type, and it has to turn
    // null together with the others.
    Handle<Object> asObject(h1);
    EXPECT_EQ(h2.Get(), n);
    Object::Destroy(n);
    runtime.Step();
    EXPECT_FALSE(h1);
    EXPECT_FALSE(h2);
    EXPECT_FALSE(asObject);
    Handle<Node> empty;
    EXPECT_FALSE(empty);
}
