#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Font.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/SimpleLevelTutorial.h"
#include "game/presentation/SpriteBillboard.h"
#include "game/presentation/TutorialHand.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "tests/game/core/OffscreenGame.h"

namespace {

using GameplayLogic::SpriteBillboard;
using GameplayLogic::Tutorials::SimpleLevelTutorial;
using GameplayLogic::Tutorials::TutorialHand;

// Pixels near white and pixels near the outline's dark colour inside a square of the frame.
struct Tally {
    int white = 0, dark = 0;
};
Tally tally(const engine::Bitmap& frame, glm::vec2 centre, int half) {
    Tally t;
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
        for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
            glm::u8vec4 c = frame.At(x, frame.height - 1 - y);
            if (c.r > 245 && c.g > 245 && c.b > 245) ++t.white;
            if (c.r < 70 && c.g < 70 && c.b < 80) ++t.dark;
        }
    return t;
}

// Level 1 of the shipped game drawn offscreen at phone size right after play is tapped: the
// tutorial hand must be there, white with a dark outline, over the heap. With TT_SCREENS_OUT
// set to a folder the frame is written there as screen-tutorial-540x960.png.
// The shipped main scene drawn offscreen at phone size, at level 1.
struct TutorialGame : tt_test::OffscreenGame {
    // False when this machine cannot draw (no GL context). `extraLevel`, when given, is added
    // as the last level and made the current one.
    bool Open(glm::ivec2 window = {540, 960}, const char* extraLevel = nullptr) {
        if (!OpenWindow(window)) return false;
        LoadMainScene();
        if (LevelManager* levels = extraLevel ? LevelManager::Instance() : nullptr) {
            engine::SceneLoader::Instantiate(extraLevel, runtime.GetScene(), levels->GetNode());
            levels->setRefs();
            engine::Prefs::SetInt("LevelSaving", static_cast<int>(levels->Levels().size()));
        }
        runtime.RunFrames(40);
        return true;
    }
};

TEST(TutorialRenderTest, TheHandIsDrawnOverLevelOneUntilTheFirstTouch) {
    if (!engine::ui::Font::Icons()) GTEST_SKIP() << "no icon font";
    TutorialGame game;
    if (!game.Open()) GTEST_SKIP() << "no GL context";
    engine::Runtime& runtime = game.runtime;
    engine::SdlPlatform* platform = game.platform;
    engine::RenderSystem* render = game.render;

    Level* level = LevelManager::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    auto* tutorial = level->GetNode()->GetComponentInChildren<SimpleLevelTutorial>();
    ASSERT_NE(tutorial, nullptr) << "level 1 carries a tutorial";
    TutorialHand* hand = tutorial->Hand();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->GetNode()->ActiveInHierarchy()) << "no hand over the start screen";

    SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>()->Close(true);
    SDK::GameManager::Instance()->StartLevel();
    runtime.RunFrames(45);  // pressed over the first point, the start screen gone
    ASSERT_TRUE(hand->GetNode()->ActiveInHierarchy());

    auto* picture = hand->GetNode()->GetComponentInChildren<SpriteBillboard>();
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->Picture().Empty());
    // The middle of the picture (its pivot is the fingertip near its top).
    const engine::Node* node = picture->GetNode();
    const float size = picture->WorldSize();
    const glm::vec3 middle = node->Position() + node->Right() * (0.5f - 0.4f) * size - node->Up() * 0.45f * size;
    const glm::vec2 screen = glm::vec2(engine::Camera::Main()->WorldToScreenPoint(middle));
    EXPECT_GT(screen.x, 0.f);
    EXPECT_LT(screen.x, 540.f);
    EXPECT_GT(screen.y, 0.f);
    EXPECT_LT(screen.y, 960.f);

    engine::Bitmap shown = render->ReadPixels();
    EXPECT_TRUE(game.WriteWhenAsked(shown, "screen-tutorial"));
    const Tally with = tally(shown, screen, 30);
    EXPECT_GT(with.white, 200) << "the hand's white fill";
    EXPECT_GT(with.dark, 40) << "the hand's dark outline";

    // Upright: the finger runs down from the fingertip, which sits on the hand's point; above it is no hand.
    const glm::vec2 tip = glm::vec2(engine::Camera::Main()->WorldToScreenPoint(node->Position()));
    const Tally finger = tally(shown, tip - glm::vec2(0.f, 18.f), 6);
    const Tally aboveTip = tally(shown, tip + glm::vec2(0.f, 18.f), 6);
    EXPECT_GT(finger.white + finger.dark, 60) << "the finger below the tip";
    EXPECT_EQ(aboveTip.white + aboveTip.dark, 0) << "nothing of the hand above the tip";

    // Carried over to the box, the second point.
    runtime.RunFrames(60);
    engine::Bitmap overBox = render->ReadPixels();
    EXPECT_TRUE(game.WriteWhenAsked(overBox, "screen-tutorial-box"));
    EXPECT_LT(glm::distance(hand->GetNode()->Position(), tutorial->SecondPoint()->Position()), 0.05f);
    const glm::vec2 boxTip = glm::vec2(engine::Camera::Main()->WorldToScreenPoint(node->Position()));
    EXPECT_GT(tally(overBox, boxTip - glm::vec2(0.f, 18.f), 6).white, 10);

    // The first touch on the play field takes the hand away.
    platform->Inject(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, {500.f, 120.f}});
    runtime.RunFrames(2);
    platform->Inject(engine::PointerEvent{engine::PointerEvent::Type::Up, 0, {500.f, 120.f}});
    runtime.RunFrames(2);
    EXPECT_FALSE(hand->GetNode()->ActiveInHierarchy());
    const Tally without = tally(render->ReadPixels(), boxTip - glm::vec2(0.f, 30.f), 30);
    EXPECT_LT(without.white, 20);
}

// The recording hand: drawn at the pointer once S is pressed, in the hand's dark colour, gone after D.
TEST(TutorialRenderTest, TheRecordingHandIsDrawnAtThePointerWhileShown) {
    if (!engine::ui::Font::Icons()) GTEST_SKIP() << "no icon font";
    TutorialGame game;
    if (!game.Open()) GTEST_SKIP() << "no GL context";
    const glm::vec2 pointer{400.f, 880.f};  // over the empty top of the start screen
    game.platform->Inject(engine::PointerEvent{engine::PointerEvent::Type::Move, 0, pointer});
    game.runtime.RunFrames(2);
    const Tally hidden = tally(game.render->ReadPixels(), pointer - glm::vec2(0.f, 40.f), 25);
    game.platform->Inject(engine::KeyEvent{engine::KeyEventType::Down, engine::Key::S});
    game.platform->Inject(engine::KeyEvent{engine::KeyEventType::Up, engine::Key::S});
    game.runtime.RunFrames(2);
    engine::Bitmap shown = game.render->ReadPixels();
    EXPECT_TRUE(game.WriteWhenAsked(shown, "screen-recording-hand"));
    const Tally visible = tally(shown, pointer - glm::vec2(0.f, 40.f), 25);
    EXPECT_GT(visible.dark, hidden.dark + 100) << "the hand hangs below the pointer, fingertip first";
    game.platform->Inject(engine::KeyEvent{engine::KeyEventType::Down, engine::Key::D});
    game.runtime.RunFrames(2);
    EXPECT_EQ(tally(game.render->ReadPixels(), pointer - glm::vec2(0.f, 40.f), 25).dark, hidden.dark);
}

class LevelTutorialRenderTest : public ::testing::TestWithParam<const char*> {};

// The first level of a kind at phone size once its hand shows: the hand is drawn over the
// level, white with its dark outline, at the entity it presses. With TT_SCREENS_OUT set the
// frame is written there as screen-tutorial-<level>-1080x1920.png.
TEST_P(LevelTutorialRenderTest, TheHandIsDrawnAtTheFirstMove) {
    if (!engine::ui::Font::Icons()) GTEST_SKIP() << "no icon font";
    TutorialGame game;
    std::string file = GetParam();
    if (!game.Open({1080, 1920}, ("levels/" + file + ".json").c_str())) GTEST_SKIP() << "no GL context";
    Level* level = LevelManager::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    auto* tutorial = level->GetNode()->GetComponentInChildren<SimpleLevelTutorial>(true);
    ASSERT_NE(tutorial, nullptr);
    TutorialHand* hand = tutorial->Hand();
    ASSERT_NE(hand, nullptr);

    SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>()->Close(true);
    SDK::GameManager::Instance()->StartLevel();
    for (int frame = 0; frame < 600 && !hand->IsPlaying(); ++frame) game.runtime.Step();
    ASSERT_TRUE(hand->IsPlaying());
    game.runtime.RunFrames(20);  // pressing, the start screen gone

    engine::Bitmap shown = game.render->ReadPixels();
    EXPECT_TRUE(game.WriteWhenAsked(shown, "screen-tutorial-" + file.substr(file.rfind('/') + 1)));
    // Below the fingertip is the finger, drawn white inside a dark outline.
    const glm::vec2 tip = glm::vec2(engine::Camera::Main()->WorldToScreenPoint(hand->GetNode()->Position()));
    const Tally finger = tally(shown, tip - glm::vec2(0.f, 60.f), 40);
    EXPECT_GT(finger.white, 200) << "the hand's white fill";
    EXPECT_GT(finger.dark, 40) << "the hand's dark outline";
}

INSTANTIATE_TEST_SUITE_P(FirstLevelOfEachKind, LevelTutorialRenderTest,
                         ::testing::Values("car_truck/CarTruckLevel01", "cloth/ClothLevel01", "character_car/CharacterCarLevel01"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             return name.substr(name.rfind('/') + 1);
                         });

}  // namespace
