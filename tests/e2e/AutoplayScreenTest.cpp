// The built-in player's eyes and finger on a small canvas built in code: it taps a button only
// when a person could (shown, opaque, still, nothing on top), and its gestures reach the
// platform as ordinary pointer events, one per frame.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/autoplay/AutoplayFinger.h"
#include "app/autoplay/AutoplayScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using app::AutoplayFinger;
using app::AutoplayScreen;
using engine::PointerEvent;
using engine::ui::Button;

struct PopupScene : tt_test::UiTestScene {
    engine::Node* popup;
    engine::Node* buttonNode;
    Button* button;
    int clicks = 0;

    PopupScene() {
        popup = Rect("Popup", canvasNode, {540, 960}, {900, 1400});
        engine::Node* group = Rect("Group", popup, {450, 700}, {900, 1400}, false);
        group->AddComponent<engine::ui::CanvasGroup>();
        buttonNode = Rect("ButtonPlay", group, {450, 300}, {400, 160});
        button = buttonNode->AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
    }
};

struct Case {
    const char* name;
    std::function<void(PopupScene&)> change;
    bool tappable;
};

}  // namespace

TEST(AutoplayScreen, AButtonCanBeTappedOnlyWhenAPersonCouldSeeAndPressIt) {
    const Case cases[] = {
        {"shown and free", [](PopupScene&) {}, true},
        {"its panel still fading in", [](PopupScene& s) { s.popup->Find("Group")->GetComponent<engine::ui::CanvasGroup>()->SetAlpha(0.6f); }, false},
        {"its panel not yet interactable",
         [](PopupScene& s) { s.popup->Find("Group")->GetComponent<engine::ui::CanvasGroup>()->SetInteractable(false); }, false},
        {"the button disarmed", [](PopupScene& s) { s.button->SetInteractable(false); }, false},
        {"a black fade drawn over it", [](PopupScene& s) { s.Rect("Black", s.canvasNode, {540, 960}, {1080, 1920}); }, false},
        {"a see-through overlay that takes no presses",
         [](PopupScene& s) { s.Rect("Glow", s.canvasNode, {540, 960}, {1080, 1920})->GetComponent<engine::ui::Image>()->SetRaycastTarget(false); }, true},
        {"its label on top (a child of the button)", [](PopupScene& s) { s.Rect("Label", s.buttonNode, {200, 80}, {300, 100}); }, true},
        {"moved off the screen", [](PopupScene& s) { s.buttonNode->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({450, -900}); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupScene s;
        c.change(s);
        s.Frame();
        Button* found = AutoplayScreen::FindButton(s.popup, "ButtonPlay");
        ASSERT_EQ(found, s.button);
        glm::vec2 point{-1.f};
        EXPECT_EQ(AutoplayScreen::VisibleTapPoint(*found, point), c.tappable);
        if (c.tappable) {
            // The button's centre on screen: the popup's group places it 300 above its bottom.
            EXPECT_NEAR(point.x, 540.f, 0.5f);
            EXPECT_NEAR(point.y, 960.f - 700.f + 300.f, 0.5f);
        }
    }
}

TEST(AutoplayScreen, AClosedPopupOrAMissingNameFindsNoButton) {
    PopupScene s;
    EXPECT_EQ(AutoplayScreen::FindButton(s.popup, "Button_Next"), nullptr);
    s.popup->SetActive(false);
    EXPECT_EQ(AutoplayScreen::FindButton(s.popup, "ButtonPlay"), nullptr);
    EXPECT_EQ(AutoplayScreen::FindButton(nullptr, "ButtonPlay"), nullptr);
}

TEST(AutoplayScreen, AButtonIsReadyOnlyAfterItHasKeptStillForTheSettleFrames) {
    PopupScene s;
    AutoplayScreen eyes;
    auto* rect = s.buttonNode->GetComponent<engine::ui::RectTransform>();
    glm::vec2 point;
    // Sliding in: never ready while it moves.
    for (int i = 0; i < 10; ++i) {
        rect->SetAnchoredPosition({450.f, 100.f + 20.f * float(i)});
        s.Frame();
        EXPECT_FALSE(eyes.ReadyToTap(s.button, point)) << "frame " << i;
    }
    // Then still: ready once it has shown in one place on k_SettleFrames frames in a row, the
    // frame of its last move being the first of them.
    for (int i = 1; i < AutoplayScreen::k_SettleFrames; ++i) {
        s.Frame();
        EXPECT_EQ(eyes.ReadyToTap(s.button, point), i == AutoplayScreen::k_SettleFrames - 1) << "still frame " << i;
    }
    // Watching another button starts the count again.
    engine::Node* other = s.Rect("Other", s.popup->Find("Group"), {450, 900}, {200, 100});
    Button* second = other->AddComponent<Button>();
    s.Frame();
    EXPECT_FALSE(eyes.ReadyToTap(second, point));
}

TEST(AutoplayFinger, ATapOnTheButtonClicksItOnceThroughThePlatform) {
    PopupScene s;
    s.Frame();
    glm::vec2 point;
    ASSERT_TRUE(AutoplayScreen::VisibleTapPoint(*s.button, point));
    AutoplayFinger finger;
    finger.Tap(point);
    int frames = 0;
    while (finger.Busy() && frames < 20) {
        finger.Step(*s.platform);
        s.Frame();
        ++frames;
    }
    s.Frame();
    EXPECT_FALSE(finger.Busy());
    EXPECT_EQ(s.clicks, 1);
}

TEST(AutoplayFinger, ADragPressesMovesInEvenStepsRestsAndLiftsAtTheTarget) {
    tt_test::UiTestScene s;
    AutoplayFinger finger;
    const glm::vec2 from{100, 200}, to{500, 1000};
    finger.Drag(from, to, 4);
    std::vector<PointerEvent> seen;
    std::vector<bool> heldAfterFrame;
    for (int frame = 0; frame < 30 && (finger.Busy() || frame == 0); ++frame) {
        finger.Step(*s.platform);
        s.Frame();
        for (const PointerEvent& e : s.platform->GetInput().FrameEvents()) seen.push_back(e);
        heldAfterFrame.push_back(s.platform->GetInput().PointerHeld(0));
    }
    // Down, four moves, up: one report per frame, never two in the same frame.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.front().type, PointerEvent::Type::Down);
    EXPECT_EQ(seen.front().position, from);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(seen[i].type, PointerEvent::Type::Move);
        EXPECT_NEAR(seen[i].position.x, from.x + (to.x - from.x) * float(i) / 4.f, 1e-3f);
        EXPECT_NEAR(seen[i].position.y, from.y + (to.y - from.y) * float(i) / 4.f, 1e-3f);
    }
    EXPECT_EQ(seen.back().type, PointerEvent::Type::Up);
    EXPECT_EQ(seen.back().position, to);
    // The finger stays down from the press through the rest frames, and is up at the end.
    int heldFrames = 0;
    for (bool held : heldAfterFrame) heldFrames += held ? 1 : 0;
    EXPECT_EQ(heldFrames, 1 + 1 + 4 + AutoplayFinger::k_HoldFrames);
    EXPECT_FALSE(heldAfterFrame.back());
}

TEST(AutoplayFinger, AbortLiftsAFingerThatIsDownAndDropsTheRest) {
    tt_test::UiTestScene s;
    AutoplayFinger finger;
    finger.Drag({10, 10}, {300, 300});
    finger.Step(*s.platform);
    s.Frame();
    ASSERT_TRUE(s.platform->GetInput().PointerHeld(0));
    finger.Abort(*s.platform);
    EXPECT_FALSE(finger.Busy());
    s.Frame();
    EXPECT_FALSE(s.platform->GetInput().PointerHeld(0));
    ASSERT_EQ(s.platform->GetInput().FrameEvents().size(), 1u);
    EXPECT_EQ(s.platform->GetInput().FrameEvents()[0].type, PointerEvent::Type::Cancel);
}

// Show-only (the browser test's hints): the finger injects nothing and stays busy until a real
// pointer lifts, then only the rest after the gesture is left; the next gesture is a new hint.
TEST(AutoplayFinger, ShowOnlyMakesNoEventsAndWaitsForARealLift) {
    tt_test::UiTestScene s;
    AutoplayFinger finger;
    finger.SetShowOnly(true);
    finger.Drag({100, 200}, {500, 1000}, 4);
    for (int frame = 0; frame < 40; ++frame) {
        finger.Step(*s.platform);
        s.Frame();
        EXPECT_TRUE(s.platform->GetInput().FrameEvents().empty()) << "frame " << frame;
    }
    EXPECT_TRUE(finger.Busy());
    EXPECT_EQ(finger.HintsShown(), 1);

    // A person's drag: press and move leave the gesture waiting; the lift ends it.
    s.platform->Inject(PointerEvent{PointerEvent::Type::Down, 0, {101, 201}});
    s.Frame();
    finger.Step(*s.platform);
    s.platform->Inject(PointerEvent{PointerEvent::Type::Move, 0, {300, 600}});
    s.Frame();
    finger.Step(*s.platform);
    EXPECT_TRUE(finger.Busy());
    s.platform->Inject(PointerEvent{PointerEvent::Type::Up, 0, {499, 999}});
    s.Frame();
    finger.Step(*s.platform);
    EXPECT_EQ(finger.Position(), glm::vec2(499, 999));
    int restFrames = 0;
    while (finger.Busy() && restFrames < 10) {
        finger.Step(*s.platform);
        s.Frame();
        ++restFrames;
    }
    EXPECT_FALSE(finger.Busy());
    EXPECT_EQ(restFrames, 1) << "the one frame of rest after a lift is kept";

    finger.Tap({50, 60});
    finger.Step(*s.platform);
    EXPECT_EQ(finger.HintsShown(), 2);
}
