/*
 * Drives a hand image that follows the pointer, by injecting key and pointer events and reading
 * back whether it is shown, where it lies and how large it is. Injected events are handled when
 * frames run, so the tests inject first, step the runtime and then check. Most tests use a small
 * canvas built in code, one loads the shipped main scene, and the last exercises a shortcut action
 * alone, without a world.
 */
#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSystems.h"
#include "game/presentation/CreativeHand.h"
#include "game/presentation/ShortcutAction.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using engine::Key;
using SDK::Utilities::CreativeHand;

// The recording hand on a main canvas scaled by 2 (a 1080x1920 screen over a 540x960 layout),
// hidden as the scene ships it.
struct RecordingWorld : tt_test::CoreTestWorld {
    // Borrowed pointers: the canvas node owns all of these, and the scene owns the canvas once it
    // is adopted. They stay valid through that move because only the owning pointer changes hands.
    CreativeHand* hand = nullptr;
    engine::ui::Image* image = nullptr;
    engine::ui::RectTransform* rect = nullptr;
    engine::Node* handNode = nullptr;

    RecordingWorld() {
        platform->SetScreenSize({1080, 1920});
        runtime.AddSystem<engine::TweenManager>();
        auto canvas = std::make_unique<engine::Node>("MainCanvas");
        canvas->AddComponent<engine::ui::RectTransform>()->Stretch();
        canvas->AddComponent<engine::ui::Canvas>();
        auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
        scaler->SetScaleMode(engine::ui::CanvasScaler::eScaleMode::ConstantPixelSize);
        scaler->SetConstantScaleFactor(2.f);
        handNode = canvas->CreateChild("CreativeHand");
        rect = handNode->AddComponent<engine::ui::RectTransform>();
        // With both anchors in the origin corner, the anchored position is simply the pointer
        // position divided by the canvas scale, which the position test relies on.
        rect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        image = handNode->AddComponent<engine::ui::Image>();
        image->SetRaycastTarget(false);
        // Hidden means a disabled image on an active node, so the hand component can still follow
        // the pointer and hear keys.
        image->SetEnabled(false);
        hand = handNode->AddComponent<CreativeHand>();
        hand->setRefs();
        Scene().Adopt(std::move(canvas));
        Frame();
    }
    // No frame runs between the events, so all keys of one call land in the same frame, and each
    // is already released when that frame begins. The hand must therefore react to the press
    // itself.
    void Keys(std::initializer_list<Key> keys) {
        for (Key k : keys) platform->Inject(engine::KeyEvent{engine::KeyEventType::Down, k});
        for (Key k : keys) platform->Inject(engine::KeyEvent{engine::KeyEventType::Up, k});
    }
    void Pointer(engine::PointerEvent::Type type, glm::vec2 p) { platform->Inject({type, 0, p}); }
    void Frame(int count = 1) { runtime.RunFrames(count); }
    float Scale() const { return handNode->LocalScale().x; }
};

TEST(CreativeHandTest, SShowsDHidesAndBothInOneFrameLeaveItHidden) {
    RecordingWorld world;
    ASSERT_FALSE(world.hand->IsShown());
    struct Step {
        std::initializer_list<Key> keys;
        bool shown;
    };
    // The steps share one world, so each starts from the state the last one left. The second S
    // shows that the key does not toggle, both orders of S and D end hidden, and V and H leave a
    // shown hand shown.
    const Step steps[] = {
        {{Key::S}, true}, {{Key::S}, true}, {{Key::D}, false}, {{Key::S, Key::D}, false},
        {{Key::D, Key::S}, false}, {{Key::S}, true}, {{Key::V}, true}, {{Key::H}, true},
    };
    int i = 0;
    for (const Step& step : steps) {
        world.Keys(step.keys);
        world.Frame();
        EXPECT_EQ(world.hand->IsShown(), step.shown) << "step " << i;
        EXPECT_EQ(world.image->Enabled(), step.shown) << "step " << i;
        ++i;
    }
}

TEST(CreativeHandTest, FollowsThePointerInCanvasUnitsShownOrHidden) {
    RecordingWorld world;
    // The pointer is given in screen pixels: at scale 2, (600, 300) becomes (300, 150). The hand
    // is still hidden here, so this also covers following while hidden.
    world.Pointer(engine::PointerEvent::Type::Move, {600.f, 300.f});
    world.Frame();
    EXPECT_EQ(world.rect->AnchoredPosition(), glm::vec2(300.f, 150.f));
    world.Keys({Key::S});
    // A press alone, with no move before it, must bring the hand along: (100, 1800) becomes (50,
    // 900).
    world.Pointer(engine::PointerEvent::Type::Down, {100.f, 1800.f});
    world.Frame();
    EXPECT_EQ(world.rect->AnchoredPosition(), glm::vec2(50.f, 900.f));
}

TEST(CreativeHandTest, ShrinksWhileTheButtonIsHeldAndGrowsBackOnRelease) {
    RecordingWorld world;
    world.Keys({Key::S});
    world.Frame();
    world.Pointer(engine::PointerEvent::Type::Down, {500.f, 500.f});
    // Two frames land inside the shrink, so the scale has to lie strictly between full and pressed
    // size; a jump straight to the end would fail.
    world.Frame(2);
    EXPECT_LT(world.Scale(), 1.f);
    EXPECT_GT(world.Scale(), CreativeHand::k_PressedScale) << "0.1 s to shrink";
    world.Frame(10);
    EXPECT_NEAR(world.Scale(), CreativeHand::k_PressedScale, 1e-4f);
    world.Pointer(engine::PointerEvent::Type::Up, {500.f, 500.f});
    world.Frame(10);
    EXPECT_NEAR(world.Scale(), 1.f, 1e-4f);
}

TEST(CreativeHandTest, APressWhileHiddenDoesNotShrinkItAndShowingItAfterwardsShowsItAtItsScale) {
    RecordingWorld world;
    world.Pointer(engine::PointerEvent::Type::Down, {500.f, 500.f});
    world.Frame(10);
    EXPECT_FLOAT_EQ(world.Scale(), 1.f);
    // The button is still down when S arrives. The scale must stay at 1, so a press made while
    // hidden is not caught up on later.
    world.Keys({Key::S});
    world.Frame(10);
    EXPECT_TRUE(world.hand->IsShown());
    EXPECT_FLOAT_EQ(world.Scale(), 1.f);
}

TEST(CreativeHandTest, AReleaseAfterHidingLeavesItShrunkUntilVResetsIt) {
    RecordingWorld world;
    world.Keys({Key::S});
    world.Frame();
    world.Pointer(engine::PointerEvent::Type::Down, {500.f, 500.f});
    world.Frame(10);
    world.Keys({Key::D});
    world.Frame();
    // The hand is hidden, so this release does not start the growth back, and S later only shows
    // the hand without touching its size.
    world.Pointer(engine::PointerEvent::Type::Up, {500.f, 500.f});
    world.Frame(10);
    world.Keys({Key::S});
    world.Frame();
    EXPECT_NEAR(world.Scale(), CreativeHand::k_PressedScale, 1e-4f) << "shown again, still shrunk";
    world.Keys({Key::V});
    world.Frame();
    EXPECT_FLOAT_EQ(world.Scale(), 1.f) << "V puts the size back at once";
    // V in the middle of a shrink stops it there and then.
    world.Pointer(engine::PointerEvent::Type::Down, {500.f, 500.f});
    world.Frame(2);
    world.Keys({Key::V});
    // Ten frames are enough for a whole shrink, so if the one begun above were still running, it
    // would pull the scale away from 1 again.
    world.Frame(10);
    EXPECT_FLOAT_EQ(world.Scale(), 1.f);
}

// The shipped scene: the hand lies on top of the main canvas, hidden, takes no presses, and S shows it.
TEST(CreativeHandTest, TheMainSceneCarriesTheHandHiddenOnTopOfTheMainCanvas) {
    tt_test::CoreTestWorld world;
    SDK::GameSystems::Add(world.runtime, {.walkers = false, .particles = false});
    // The content root is shared by the whole process. It must be set before the scene path is
    // resolved, and it is put back at the end, after the scene is cleared.
    engine::Assets::SetRoot(TT_CONTENT_DIR);
    engine::ContentReport report;
    engine::SceneLoader::LoadScene("scenes/main.json", world.Scene(), report);
    EXPECT_TRUE(report.Problems().empty());
    world.runtime.RunFrames(5);
    engine::Node* canvas = world.Scene().Roots().front()->Find("MainCanvas");
    ASSERT_NE(canvas, nullptr);
    auto* hand = canvas->Children().back()->GetComponent<CreativeHand>();
    ASSERT_NE(hand, nullptr) << "the last child of the main canvas, drawn above everything";
    ASSERT_NE(hand->HandImage(), nullptr);
    EXPECT_FALSE(hand->IsShown());
    EXPECT_FALSE(hand->HandImage()->RaycastTarget());
    world.platform->Inject(engine::KeyEvent{engine::KeyEventType::Down, Key::S});
    world.platform->Inject(engine::PointerEvent{engine::PointerEvent::Type::Move, 0, {270.f, 480.f}});
    world.runtime.RunFrames(1);
    EXPECT_TRUE(hand->IsShown());
    // The scale is read from the canvas and not assumed, because here it comes from the shipped
    // scene and not from a factor set by the test.
    const float scale = canvas->GetComponent<engine::ui::Canvas>()->ScaleFactor();
    const glm::vec2 anchored = hand->GetNode()->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(anchored.x, 270.f / scale, 1e-3f);
    EXPECT_NEAR(anchored.y, 480.f / scale, 1e-3f);
    world.runtime.ClearScene();
    engine::Assets::SetRoot(".");
}

// The action is called directly, with no key events: the key is only stored and handed back.
TEST(ShortcutActionTest, DoActionCallsTheActionWhenThereIsOne) {
    int calls = 0;
    SDK::Utilities::Shortcuts::ShortcutAction withAction(Key::F1, [&] { ++calls; });
    withAction.DoAction();
    withAction.DoAction();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(withAction.KeyCode(), Key::F1);
    SDK::Utilities::Shortcuts::ShortcutAction without(Key::F2, nullptr);
    without.DoAction();  // nothing to call, nothing happens
    EXPECT_EQ(without.KeyCode(), Key::F2);
}

}  // namespace
