/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle on screen. A
 * table of layouts is run under one parent of known place and size, then single edges are moved
 * through offsets, and last the canvas scale, node scale and rotation are applied. Expected values
 * are in screen pixels with y up, while the inputs are in canvas units.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/MathUtil.h"

using engine::ui::RectTransform;
using engine::ui::UiRect;

namespace {

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expectedScreen;  // parent is 400x200 at (100, 50), canvas scale 1
};

// The size is the anchor span times the parent's size plus the size delta, and the pivot point
// sits at the anchors plus the anchored position. In the last row the anchors span x 200 to 400 of
// the parent, so the width is 200 - 10 = 190 and the left edge 100 + 200 + 5 = 305.
const LayoutCase kLayouts[] = {
    {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
    {"bottom-left corner, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {110, 70, 50, 50}},
    {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 30}, {430, 210, 60, 30}},
    {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
    {"stretch with 20 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {120, 70, 360, 160}},
    {"horizontal band at the top", {0, 1}, {1, 1}, {0.5f, 1.f}, {0, 0}, {0, 50}, {100, 200, 400, 50}},
    {"right half, pivot offset", {0.5f, 0}, {1, 1}, {0, 0}, {5, 0}, {-10, 0}, {305, 50, 190, 200}},
};

TEST(UiRectTransform, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
    tt_test::UiTestScene scene({1080, 1920});
    scene.scaler->SetScaleMode(engine::ui::CanvasScaler::eScaleMode::ConstantPixelSize);
    engine::Node* parent = scene.Rect("Parent", scene.canvasNode, {0, 0}, {400, 200}, false);
    auto* prt = parent->GetComponent<RectTransform>();
    // With the pivot at the bottom-left corner, the anchored position below places that corner at
    // (100, 50), which the table's numbers build on.
    prt->SetPivot({0.f, 0.f});
    prt->SetAnchoredPosition({100.f, 50.f});
    for (const auto& c : kLayouts) {
        SCOPED_TRACE(c.name);
        engine::Node* n = parent->CreateChild(c.name);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        UiRect r = rt->ScreenRect();
        EXPECT_NEAR(r.x, c.expectedScreen.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expectedScreen.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expectedScreen.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expectedScreen.height, 1e-3f);
        // Offsets describe the same edges: writing them back leaves the rectangle unchanged.
        glm::vec2 omin = rt->OffsetMin(), omax = rt->OffsetMax();
        // Both offsets were read before either is written, so the first write cannot influence the
        // value used for the second.
        rt->SetOffsetMin(omin);
        rt->SetOffsetMax(omax);
        EXPECT_NEAR(rt->ScreenRect().x, c.expectedScreen.x, 1e-3f);
        EXPECT_NEAR(rt->ScreenRect().width, c.expectedScreen.width, 1e-3f);
    }
}

TEST(UiRectTransform, OffsetsMoveSingleEdges) {
    tt_test::UiTestScene scene({1080, 1920});
    scene.scaler->SetScaleMode(engine::ui::CanvasScaler::eScaleMode::ConstantPixelSize);
    engine::Node* n = scene.canvasNode->CreateChild("Panel");
    auto* rt = n->AddComponent<RectTransform>();
    rt->Stretch();
    rt->SetOffsetMin({30.f, 40.f});  // left and bottom edges move in
    rt->SetOffsetMax({-10.f, -80.f});  // right and top edges move in
    UiRect r = rt->ScreenRect();
    EXPECT_NEAR(r.x, 30.f, 1e-3f);
    EXPECT_NEAR(r.y, 40.f, 1e-3f);
    // The insets add up on each axis: 30 + 10 = 40 from the width and 40 + 80 = 120 from the
    // height. A negative maximum offset moves an edge inwards.
    EXPECT_NEAR(r.width, 1080.f - 40.f, 1e-3f);
    EXPECT_NEAR(r.height, 1920.f - 120.f, 1e-3f);
}

TEST(UiRectTransform, CanvasScaleAndNodeScaleAndRotationApply) {
    tt_test::UiTestScene scene({540, 960});  // scale 0.5 against the 1080x1920 reference
    engine::Node* n = scene.Rect("Box", scene.canvasNode, {540, 960}, {200, 100});
    auto* rt = n->GetComponent<RectTransform>();
    UiRect r = rt->ScreenRect();
    // The centre 540 lands at pixel 270 and the width 200 shrinks to 100, so the left edge is 270
    // - 50 = 220.
    EXPECT_NEAR(r.x, 220.f, 1e-3f);
    EXPECT_NEAR(r.width, 100.f, 1e-3f);
    n->SetLocalScale({2.f, 2.f, 1.f});
    EXPECT_NEAR(rt->ScreenRect().width, 200.f, 1e-3f);
    EXPECT_NEAR(rt->ScreenRect().Center().x, 270.f, 1e-3f);  // scaled about the pivot
    // The scale is put back so that the rotation is measured on the plain 100x50 pixel box.
    n->SetLocalScale({1.f, 1.f, 1.f});
    n->SetLocalEulerAngles({0.f, 0.f, 90.f});
    r = rt->ScreenRect();
    EXPECT_NEAR(r.width, 50.f, 1e-3f);  // a quarter turn swaps width and height
    EXPECT_NEAR(r.height, 100.f, 1e-3f);
}

}  // namespace
