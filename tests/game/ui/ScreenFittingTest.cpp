/*
 * Checks how the UI adapts to screen shape, safe area and level state, on small node trees built
 * by hand. Each test sets the screen up first, adds the components and then hands the node to the
 * scene with Adopt; the fitting results are read right after that, without running a frame. Raw
 * component pointers stay valid across Adopt because the move passes on ownership of the node and
 * not the node itself.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/HudManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/TabletScaler.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using tt_test::CoreTestWorld;

// The expected values follow the difference between the two sides once divided by their greatest
// common divisor. 1536x2048 reduces by 512 to 3:4, difference 1, factor 1; 1200x2000 reduces by
// 400 to 3:5, difference 2, factor 0.5; 1080x1920 gives 9:16, difference 7, left alone. 1:2 also
// differs by 1 but is a tall phone, so it must keep its authored value.
TEST(TabletScalerTest, MatchFactorFollowsTheReducedAspectRatio) {
    struct Case {
        int width, height;
        float expected;  // 0.25 is the authored value: left alone
    };
    const Case cases[] = {
        {1536, 2048, 1.f},   // 3:4
        {1200, 2000, 0.5f},  // 3:5
        {1080, 1920, 0.25f}, // 9:16
        {1080, 2340, 0.25f},
        {1080, 2160, 0.25f}, // 1:2, height / width is 2
        {1000, 1000, 1.f},   // square
        {2048, 1536, 1.f},   // landscape: difference -1
    };
    for (const Case& c : cases) {
        CoreTestWorld w;
        w.platform->SetScreenSize({c.width, c.height});
        auto node = std::make_unique<engine::Node>("Canvas");
        auto* scaler = node->AddComponent<engine::ui::CanvasScaler>();
        // A value that neither fitted result uses, so an untouched scaler can be recognised.
        scaler->SetMatchWidthOrHeight(0.25f);
        node->AddComponent<SDK::Ui::Utilities::TabletScaler>();
        w.Scene().Adopt(std::move(node));
        EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.expected) << c.width << "x" << c.height;
    }
    // A zero second argument returns the first, which is where the division steps end: 2048 and
    // 1536 leave 512, and 1536 is exactly three times that.
    EXPECT_EQ(SDK::Ui::Utilities::TabletScaler::GCD(1080, 0), 1080);
    EXPECT_EQ(SDK::Ui::Utilities::TabletScaler::GCD(2048, 1536), 512);
}

TEST(SafeAreaTest, AnchorsTakeTheSafeAreaAsFractionsOfTheScreen) {
    CoreTestWorld w;
    w.platform->SetScreenSize({1080, 2340});
    w.platform->SetSafeArea({0.f, 0.f, 1080.f, 2260.f});
    auto node = std::make_unique<engine::Node>("Safe");
    auto* rect = node->AddComponent<engine::ui::RectTransform>();
    node->AddComponent<SDK::Ui::Utilities::SafeArea>()->SetRefs();
    w.Scene().Adopt(std::move(node));
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.f);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, 1.f);
    EXPECT_NEAR(rect->AnchorMax().y, 2260.f / 2340.f, 1e-6f);
    EXPECT_NEAR(rect->AnchorMax().y, 0.9658f, 1e-4f);

    // Insets on every side, and no refit afterwards.
    CoreTestWorld w2;
    w2.platform->SetScreenSize({1000, 2000});
    // Given as x, y, width, height, so the far anchors need origin plus size: (50 + 900) / 1000 =
    // 0.95 and (100 + 1700) / 2000 = 0.9.
    w2.platform->SetSafeArea({50.f, 100.f, 900.f, 1700.f});
    auto node2 = std::make_unique<engine::Node>("Safe");
    auto* rect2 = node2->AddComponent<engine::ui::RectTransform>();
    node2->AddComponent<SDK::Ui::Utilities::SafeArea>()->SetRefs();
    w2.Scene().Adopt(std::move(node2));
    // A full-screen area would give anchors of 0 and 1; the old fractions must survive two frames.
    w2.platform->SetSafeArea({0.f, 0.f, 1000.f, 2000.f});
    w2.runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(rect2->AnchorMin().x, 0.05f);
    EXPECT_FLOAT_EQ(rect2->AnchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(rect2->AnchorMax().x, 0.95f);
    EXPECT_FLOAT_EQ(rect2->AnchorMax().y, 0.9f);
}

TEST(HudManagerTest, TitleIsWrittenHiddenOnLoadShownOnStartHiddenOnWinOrLoss) {
    CoreTestWorld w;
    auto node = std::make_unique<engine::Node>("HUD");
    auto* hud = node->AddComponent<SDK::Ui::HUD::HudManager>();
    auto* label = node->CreateChild("Top")->CreateChild("LevelDisplay")->AddComponent<engine::ui::Text>();
    // Called once the label exists, because this is what lets the HUD find it below "Top".
    hud->setRefs();
    w.Scene().Adopt(std::move(node));
    ASSERT_EQ(hud->LevelDisplay(), label);
    // Enabled before any load: the game manager (made on demand here) has loaded nothing yet.
    EXPECT_EQ(label->GetText(), "Level 0");
    EXPECT_FALSE(label->GetNode()->ActiveSelf());

    SDK::GameManager::onLevelLoaded.Invoke(12);
    EXPECT_EQ(label->GetText(), "Level 12");
    EXPECT_FALSE(label->GetNode()->ActiveSelf());
    SDK::GameManager::onLevelStarted.Invoke();
    EXPECT_TRUE(label->GetNode()->ActiveSelf());
    SDK::GameManager::onLevelCompleted.Invoke();
    EXPECT_FALSE(label->GetNode()->ActiveSelf());
    // Shown again first, so that the loss has something to hide.
    SDK::GameManager::onLevelStarted.Invoke();
    SDK::GameManager::onLevelFailed.Invoke();
    EXPECT_FALSE(label->GetNode()->ActiveSelf());
    // An inactive HUD no longer follows loads: 13 is announced but the text stays at 12.
    hud->GetNode()->SetActive(false);
    SDK::GameManager::onLevelLoaded.Invoke(13);
    EXPECT_EQ(label->GetText(), "Level 12");
}

}  // namespace
