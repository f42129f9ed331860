/*
 * Checks the camera's conversions between world points, screen points and rays, and the rule that
 * picks the main camera. The conversion tests in the fixture run once in perspective and once in
 * orthographic mode, from a moved and tilted camera. No platform is created, so the screen size
 * comes from an override.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct CameraFixture : ::testing::TestWithParam<bool> {
    Runtime runtime;
    Camera* cam = nullptr;
    void SetUp() override {
        Node* n = runtime.GetScene().CreateNode("Main Camera");
        n->SetPosition({1, 6, -7});
        n->SetEulerAngles({35, 10, 0});
        cam = n->AddComponent<Camera>();
        // The screen points in the tests assume this size: (270, 480) is its centre and (540, 960)
        // its far corner.
        cam->SetPixelSizeOverride({540, 960});
        cam->m_Orthographic = GetParam();
    }
};

TEST_P(CameraFixture, ScreenAndWorldPointsRoundTrip) {
    // x and y are pixels and z is the depth in front of the camera, which must survive the round
    // trip too.
    const glm::vec3 screens[] = {{270, 480, 5}, {0, 0, 1}, {540, 960, 30}, {100, 800, 12.5f}};
    for (const auto& s : screens) {
        glm::vec3 w = cam->ScreenToWorldPoint(s);
        glm::vec3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 1e-2f);
        EXPECT_NEAR(back.y, s.y, 1e-2f);
        EXPECT_NEAR(back.z, s.z, 1e-3f);
    }
}

TEST_P(CameraFixture, RaysThroughAProjectedPointPassThroughIt) {
    const glm::vec3 worlds[] = {{0, 0, 0}, {3, 1, 2}, {-2, 0.5f, 6}};
    for (const auto& w : worlds) {
        glm::vec3 s = cam->WorldToScreenPoint(w);
        Ray r = cam->ScreenPointToRay(glm::vec2(s));
        EXPECT_NEAR(glm::length(r.direction), 1.f, 1e-5f);
        // The direction has unit length, so this dot product is the distance along the ray to the
        // point nearest w. What remains between that point and w is how far the ray misses.
        float t = glm::dot(w - r.origin, r.direction);
        EXPECT_GT(t, 0.f);
        EXPECT_LT(glm::length(r.GetPoint(t) - w), 1e-3f);
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(r.origin - cam->GetNode()->Position(), cam->GetNode()->Forward()), cam->m_NearClip, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(PerspectiveAndOrthographic, CameraFixture, ::testing::Bool());

TEST(Camera, RightOfTheCameraIsRightOnScreenAndTheCentreRayIsForward) {
    Runtime runtime;
    Node* n = runtime.GetScene().CreateNode("Main Camera");
    Camera* cam = n->AddComponent<Camera>();
    cam->SetPixelSizeOverride({200, 100});
    // The camera is unrotated at the origin and looks along +Z, and the screen centre is (100,
    // 50). Depth is measured along the view direction, so this point reads 5 rather than its
    // longer straight-line distance.
    glm::vec3 right = cam->WorldToScreenPoint({1, 0, 5});
    glm::vec3 up = cam->WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, 100.f);
    EXPECT_NEAR(right.y, 50.f, 1e-3f);
    EXPECT_GT(up.y, 50.f);
    EXPECT_NEAR(right.z, 5.f, 1e-5f);
    Ray centre = cam->ScreenPointToRay(glm::vec2(100, 50));
    EXPECT_NEAR(centre.direction.z, 1.f, 1e-5f);
    // 60 degrees vertical: the top edge at distance d is d * tan(30) up.
    glm::vec3 top = cam->ScreenToWorldPoint({100, 100, 2});
    // At depth 2 the top edge is 2 * tan(30°), about 1.155, above the axis.
    EXPECT_NEAR(top.y, 2.f * std::tan(glm::radians(30.f)), 1e-4f);
}

TEST(Camera, MainIsTheEnabledCameraNamedMainCameraOrTaggedMain) {
    Runtime runtime;
    Camera* other = runtime.GetScene().CreateNode("UI Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    Node* mainNode = runtime.GetScene().CreateNode("Main Camera");
    Camera* named = mainNode->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), named);
    // Deactivating the node is enough to take its camera out, though the component itself stays
    // enabled.
    mainNode->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The flag makes a camera eligible whatever its node is called.
    other->m_IsMain = true;
    EXPECT_EQ(Camera::Main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
