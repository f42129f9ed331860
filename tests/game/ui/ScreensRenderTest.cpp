/*
 * Renders the shipped main scene offscreen and checks both the layout rectangles and the pixels
 * drawn in them. A single test walks one continuous run, from the start screen through settings, a
 * win and the next level to a failure, so each step relies on the state the previous one left.
 * Frames must be run after every click before a shot is taken, since a shot reads what was last
 * drawn. UI rectangles count y upwards while bitmap rows run downwards, which is why the pixel
 * helpers flip y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/currency/CollectableManager.h"
#include "game/currency/CollectableWallet.h"
#include "game/ui/ButtonSettings.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "game/ui/Popup_LevelWin.h"
#include "game/ui/Popup_Settings.h"
#include "tests/game/core/OffscreenGame.h"

namespace {

using namespace SDK::Ui;

// The shipped screens drawn offscreen. A small window by default; with TT_SCREENS_OUT set to a
// folder, also the phone and tablet sizes, written there as screen-<name>-<w>x<h>.png.
class ScreensRenderTest : public ::testing::TestWithParam<glm::ivec2>, protected tt_test::OffscreenGame {
protected:
    // The checks run from cheap to costly, and a skip here also keeps the test body from running.
    // The size is tested before a window is opened, so an ordinary run opens just the 540x960 one.
    // The level number is stored before the scene loads, and 60 frames give the start-up fade a
    // full second to clear.
    void SetUp() override {
        if (!engine::ui::Font::Letters()) GTEST_SKIP() << "no fonts";
        if (!std::getenv("TT_SCREENS_OUT") && GetParam() != glm::ivec2{540, 960}) GTEST_SKIP() << "full sizes only when writing screenshots";
        if (!OpenWindow(GetParam())) GTEST_SKIP() << "no GL context";
        engine::Prefs::SetInt("LevelSaving", 7);
        LoadMainScene();
        runtime.RunFrames(60);
    }
    // Hands back the pixels whether or not a file was asked for, so the checks work the same in
    // both modes.
    engine::Bitmap shot(const std::string& name) {
        engine::Bitmap frame = render->ReadPixels();
        EXPECT_TRUE(WriteWhenAsked(frame, "screen-" + name));
        return frame;
    }
    // The colour drawn at a fraction of a UI element's screen rectangle.
    static glm::u8vec4 colourAt(const engine::Bitmap& frame, const engine::Node* node, glm::vec2 fraction) {
        // The fraction starts at the lower left corner: {0.08, 0.5} on a rectangle 200 wide is 16
        // in from the left at mid height, and {0.5, 0.96} is close to the top edge.
        engine::ui::UiRect r = node->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        glm::vec2 c = r.Min() + glm::vec2(r.width, r.height) * fraction;
        return frame.At(static_cast<int>(c.x), frame.height - 1 - static_cast<int>(c.y));
    }
    static engine::ui::UiRect screenRect(const engine::Node* node) { return node->GetComponent<engine::ui::RectTransform>()->ScreenRect(); }
    // Strict comparisons, so two rectangles that merely share an edge do not count as overlapping.
    static bool overlap(const engine::Node* a, const engine::Node* b) {
        const engine::ui::UiRect r = screenRect(a), q = screenRect(b);
        return r.Min().x < q.Max().x && q.Min().x < r.Max().x && r.Min().y < q.Max().y && q.Min().y < r.Max().y;
    }
    // The share of a node's screen rectangle drawn in colours that `match` accepts.
    template <class Match>
    static float shareOf(const engine::Bitmap& frame, const engine::Node* node, Match match) {
        // The loops are clipped to the bitmap, so parts of the node beyond the screen count
        // neither as hits nor in the total. A node wholly outside gives 0 instead of a division by
        // zero.
        const engine::ui::UiRect r = screenRect(node);
        int hits = 0, all = 0;
        for (int y = std::max(0, int(r.Min().y)); y < std::min(frame.height, int(r.Max().y)); ++y)
            for (int x = std::max(0, int(r.Min().x)); x < std::min(frame.width, int(r.Max().x)); ++x, ++all)
                hits += match(frame.At(x, frame.height - 1 - y));
        return all > 0 ? float(hits) / float(all) : 0.f;
    }
    // Touching the screen's edge still counts as inside.
    static bool inside(const engine::Bitmap& frame, const engine::Node* node) {
        engine::ui::UiRect r = node->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        return r.Min().x >= 0 && r.Min().y >= 0 && r.Max().x <= frame.width && r.Max().y <= frame.height;
    }

};

TEST_P(ScreensRenderTest, StartWinAndSettingsScreensDrawInsideTheScreen) {
    auto* start = PopupManager::Instance()->GetPopup<StartLogic::Popup_LevelStart>();
    ASSERT_TRUE(start->GetNode()->ActiveInHierarchy());
    engine::Bitmap frame = shot("start");
    engine::Node* play = start->ButtonPlay()->GetNode();
    EXPECT_TRUE(inside(frame, play));
    glm::u8vec4 green = colourAt(frame, play, {0.08f, 0.5f});  // clear of the icon and the label
    EXPECT_GT(int(green.g), int(green.r) + 30);
    // The game's title: on screen under the coin pill, clear of the stage banner, the strip and
    // Play, its two words in their yellow and blue.
    using SDK::Extensions::FindingChildExtension;
    engine::Node* logo = FindingChildExtension::FindDeepChild<engine::Node>(start->GetNode(), "Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(inside(frame, logo));
    for (const char* name : {"StageBanner", "StripPanel"}) {
        engine::Node* other = FindingChildExtension::FindDeepChild<engine::Node>(start->GetNode(), name);
        ASSERT_NE(other, nullptr) << name;
        EXPECT_FALSE(overlap(logo, other)) << name;
    }
    EXPECT_FALSE(overlap(logo, play));
    SDK::CollectableWallet* wallet = SDK::CollectableManager::Instance()->GetWallet(SDK::eCollectable::Coin);
    ASSERT_NE(wallet, nullptr);
    EXPECT_FALSE(overlap(logo, wallet->Visual())) << "the coin pill";
    // The share is taken over the whole rectangle, including the gaps around the letters and the
    // other word, so 3 percent is enough to show that this colour is present.
    EXPECT_GT(shareOf(frame, logo, [](glm::u8vec4 c) { return c.r > 230 && c.g > 180 && c.b < 120; }), 0.03f) << "yellow";
    EXPECT_GT(shareOf(frame, logo, [](glm::u8vec4 c) { return c.r < 170 && c.g > 180 && c.b > 220; }), 0.03f) << "blue";

    auto* cog = runtime.GetScene().FindFirstActive<Settings::ButtonSettings>();
    ASSERT_NE(cog, nullptr);
    cog->Button()->Click();
    runtime.RunFrames(30);
    auto* settings = PopupManager::Instance()->GetPopup<Settings::Popup_Settings>();
    frame = shot("settings");
    EXPECT_TRUE(inside(frame, settings->Body()->GetNode()));
    // A spot just under the top edge of the panel, expected to be nearly white.
    glm::u8vec4 body = colourAt(frame, settings->Body()->GetNode(), {0.5f, 0.96f});
    EXPECT_GT(int(body.r), 235);
    EXPECT_GT(int(body.b), 220);
    EXPECT_TRUE(inside(frame, cog->GetNode()));
    cog->Button()->Click();
    runtime.RunFrames(30);

    start->ButtonPlay()->Click();
    runtime.RunFrames(30);
    SDK::GameManager::Instance()->LevelCompleted();
    // 40 frames pass the 30 of the opening fade; before that Next is disarmed and the click below
    // would do nothing.
    runtime.RunFrames(40);
    auto* win = PopupManager::Instance()->GetPopup<Popup_LevelWin>();
    frame = shot("win");
    EXPECT_TRUE(inside(frame, win->ButtonHandler()->ButtonNext()->GetNode()));
    win->ButtonHandler()->ButtonNext()->Click();
    // 0.8 s after the tap, to catch the reward on its way. This shot and the one of the failure
    // popup are for looking at: their pixels are not examined.
    runtime.RunFrames(48);
    shot("win-flight");

    // The next level lost: the failure popup.
    runtime.RunFrames(150);
    // After 48 + 150 frames the start screen is normally back. Play is clicked just when that
    // screen is really showing.
    if (auto* next = PopupManager::Instance()->GetPopup<StartLogic::Popup_LevelStart>(); next && next->GetNode()->ActiveInHierarchy())
        next->ButtonPlay()->Click();
    runtime.RunFrames(30);
    SDK::GameManager::Instance()->LevelFailed();
    runtime.RunFrames(40);
    shot("failed");
}

// The generated names, such as 540x960, use letters and digits because the test framework does not
// accept other punctuation in them.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreensRenderTest, ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{1080, 1920}, glm::ivec2{1536, 2048}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
