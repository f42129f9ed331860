/*
 * Checks scrolling, clipping, sliders and UI tweens by driving a scene as a player would: press,
 * move or release the pointer, run frames, then read the components. The scroll tests share a
 * fixture whose content is 800 units taller than its viewport, and that distance underlies their
 * expected positions. Input is followed by a frame before the result is read, whereas values set
 * directly on a component are read back at once.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"

using namespace engine::ui;

namespace {

// A 400x400 viewport at (340, 760)-(740, 1160) holding a 400x1200 content column, top aligned.
struct ScrollScene : tt_test::UiTestScene {
    // The scene owns the nodes behind these pointers, so they are good only as long as the fixture
    // lives.
    ScrollRect* scroll;
    RectTransform* content;
    ScrollScene() {
        engine::Node* view = Rect("View", canvasNode, {540, 960}, {400, 400});
        view->AddComponent<RectMask>();
        engine::Node* c = view->CreateChild("Content");
        content = c->AddComponent<RectTransform>();
        // Anchored along the viewport's top edge with a top pivot: the width follows the viewport,
        // and an anchored y of 0 means top aligned. Raising y moves the content up and brings
        // lower rows into view.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1.f});
        content->SetSizeDelta({0, 1200});
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(content);
    }
};

TEST(UiScrollRect, NormalisedPositionMapsTheContentEnds) {
    ScrollScene s;
    EXPECT_NEAR(s.scroll->VerticalNormalizedPosition(), 1.f, 1e-4f);  // top end showing
    s.scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(s.content->AnchoredPosition().y, 800.f, 1e-3f);  // bottom end: moved up by 1200 - 400
    s.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(s.content->AnchoredPosition().y, 600.f, 1e-3f);
    EXPECT_NEAR(s.scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    s.scroll->SetVerticalNormalizedPosition(3.f);  // clamped
    EXPECT_NEAR(s.content->AnchoredPosition().y, 0.f, 1e-3f);
}

TEST(UiScrollRect, DragScrollsClampsAndCarriesOnWithInertia) {
    ScrollScene s;
    s.Press({540, 900});
    s.Frame();
    for (int i = 1; i <= 5; ++i) {
        // Five steps of 30 up the screen, with a frame after each, add up to the 150 expected
        // below.
        s.Move({540, 900.f + 30.f * i});
        s.Frame();
    }
    EXPECT_NEAR(s.content->AnchoredPosition().y, 150.f, 1e-3f);  // follows the finger
    // Released where the last move ended (900 + 150), so the release itself adds no dragging.
    s.Release({540, 1050});
    s.Frame();
    float released = s.content->AnchoredPosition().y;
    EXPECT_GT(s.scroll->Velocity().y, 0.f);
    for (int i = 0; i < 30; ++i) s.Frame();
    float later = s.content->AnchoredPosition().y;
    EXPECT_GT(later, released + 10.f);  // kept moving after release
    for (int i = 0; i < 600; ++i) s.Frame();
    // An exact comparison: the velocity must end at zero and not merely fade towards it.
    EXPECT_EQ(s.scroll->Velocity(), glm::vec2(0.f));
    EXPECT_LE(s.content->AnchoredPosition().y, 800.f + 1e-3f);

    // Dragging down from the top end cannot pull the content past it.
    s.scroll->SetVerticalNormalizedPosition(1.f);
    s.Press({540, 1100});
    s.Frame();
    s.Move({540, 800});
    s.Frame();
    // The pointer went down by 300, which would put y at -300 without the limit.
    EXPECT_NEAR(s.content->AnchoredPosition().y, 0.f, 1e-3f);
    s.Release({540, 800});
    s.Frame();
}

TEST(UiScrollRect, MaskClipsHitsOutsideTheViewport) {
    ScrollScene s;
    engine::Node* row = s.content->GetNode()->CreateChild("Row");
    auto* rt = row->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1.f});
    // The content's top is at screen y 1160, so the row's top is at 1160 - 900 = 260.
    rt->SetAnchoredPosition({0, -900});  // screen 160..260, below the viewport until scrolled
    rt->SetSizeDelta({0, 100});
    row->AddComponent<Image>();
    EXPECT_EQ(UiEventSystem::RaycastTop({540, 210}), nullptr);  // there, but clipped away
    s.scroll->SetVerticalNormalizedPosition(0.f);               // content up by 800: the row at 960..1060
    // The point y = 1000 lies inside both the viewport (760 to 1160) and the scrolled row (960 to
    // 1060).
    Graphic* hit = UiEventSystem::RaycastTop({540, 1000});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetNode(), row);
}

TEST(UiSlider, ValueDrivesFillAndHandleAndPointerSetsValue) {
    tt_test::UiTestScene s;
    engine::Node* bar = s.Rect("Bar", s.canvasNode, {540, 960}, {500, 40});
    engine::Node* fill = bar->CreateChild("Fill");
    auto* fillRt = fill->AddComponent<RectTransform>();
    // With no size of its own, the fill's width comes from its anchors alone, which the slider
    // moves.
    fillRt->SetSizeDelta({0, 0});
    fill->AddComponent<Image>();
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(fillRt);
    slider->SetRange(0.f, 10.f);
    // Starts outside the slider's range of 0 to 10, so a callback that never ran cannot look like
    // a reported value.
    float reported = -1.f;
    slider->onValueChanged.Add([&](float v) { reported = v; });
    slider->SetValue(2.5f);
    EXPECT_EQ(reported, 2.5f);
    EXPECT_FLOAT_EQ(fillRt->AnchorMax().x, 0.25f);
    // The bar is 500 wide and 2.5 is a quarter of the range, hence 125.
    EXPECT_NEAR(fillRt->ScreenRect().width, 125.f, 1e-3f);
    slider->SetValue(42.f);
    EXPECT_EQ(slider->Value(), 10.f);
    // Pressing at 80 % of the track.
    s.Press({290.f + 400.f, 960});
    s.Frame();
    EXPECT_NEAR(slider->Value(), 8.f, 1e-3f);
    s.Release({690, 960});
    s.Frame();
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->Value(), 3.f);
}

TEST(UiTweensTest, AnchoredPositionFillAlphaAndValueReachTheirEnds) {
    tt_test::UiTestScene s;
    s.runtime.AddSystem<engine::TweenManager>();
    engine::Node* n = s.Rect("Coin", s.canvasNode, {100, 100}, {50, 50});
    auto* rt = n->GetComponent<RectTransform>();
    auto* img = n->GetComponent<Image>();
    img->SetType(Image::eType::Filled);
    auto* group = n->AddComponent<engine::ui::CanvasGroup>();
    auto* slider = n->AddComponent<Slider>();
    UiTweens::TweenAnchoredPosition(rt, {500, 700}, 0.5f);
    UiTweens::TweenFillAmount(img, 0.f, 0.5f);
    UiTweens::TweenAlpha(group, 0.f, 0.5f);
    UiTweens::TweenColor(img, {1, 0, 0, 1}, 0.5f);
    UiTweens::TweenValue(slider, 1.f, 0.5f);
    s.runtime.RunFrames(10);
    // Strictly between start and target after ten frames, which shows that the tween moves
    // gradually instead of jumping.
    EXPECT_GT(rt->AnchoredPosition().x, 100.f);
    EXPECT_LT(rt->AnchoredPosition().x, 500.f);
    s.runtime.RunFrames(40);
    // Compared exactly: a finished tween must leave the target value itself, with no rounding left
    // over from interpolation.
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(500, 700));
    EXPECT_EQ(img->FillAmount(), 0.f);
    EXPECT_EQ(group->Alpha(), 0.f);
    EXPECT_EQ(img->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(slider->Value(), 1.f);
}

}  // namespace
