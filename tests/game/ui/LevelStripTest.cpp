/*
 * Opens the start screen at a chosen saved level and checks the ten-slot level strip and the panel
 * that pays coins for a finished stage. A test builds a world, reads the strip or panel through
 * the start screen, then clicks or runs frames and compares widgets with saved values. The strip's
 * state follows from the level and whether a win came just before; the panel's from the level and
 * the stage already taken. Those saved values link the steps, so a claim must come before the
 * checks that a stage is no longer offered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/SoundManager.h"
#include "game/ui/LevelSlotHandler.h"
#include "game/ui/StageCompletionPopup.h"
#include "tests/game/ui/ScreensWorld.h"

namespace {

using tt_test::ScreensWorld;
using namespace SDK::Ui::StartLogic;

struct StripCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores,
    // not spaces or dashes.
    const char* name;
    int level;
    bool afterWin;
    int firstLevel;           // shown by the bottom slot
    int ticks;                // finished levels in the strip
    // Differs from barFinal in the after-win case alone, where the bar opens one level short and
    // then grows.
    float barAtOpen;
    float barFinal;
    // In the cases below, 0 for the first level of a stage and 1 for its tenth.
    float scroll;
    const char* stage;
};

class LevelStripTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(LevelStripTest, BuildsTheStageFromTheBottomSlotUp) {
    const StripCase& c = GetParam();
    ScreensWorld w(c.level, c.afterWin);
    ASSERT_TRUE(ScreensWorld::open(w.start()));
    LevelSlotHandler* strip = w.start()->SlotHandler();
    ASSERT_NE(strip, nullptr);
    // An assertion that stops the test, since the loops below index ten slots by fixed numbers.
    ASSERT_EQ(strip->LevelAmount(), 10);
    const auto& slots = strip->Slots();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(slots[9 - i]->Level(), c.firstLevel + i) << "slot from the bottom " << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(slots[9 - i]->LevelDisplay()->GetText(), std::to_string(c.firstLevel + i));
    int ticks = 0;
    for (auto& slot : slots) ticks += slot->IsCompleted() ? 1 : 0;
    EXPECT_EQ(ticks, c.ticks);
    // Slots are stored top down, so the index counts back from 9: level 7 in a stage starting at 1
    // gives 9 - 6 = 3, the seventh slot from the bottom.
    LevelSlot* current = slots[9 - (c.level - c.firstLevel)].Get();
    EXPECT_EQ(w.start()->StageDisplay()->GetText(), c.stage);
    EXPECT_NEAR(w.start()->ScrollRect()->VerticalNormalizedPosition(), c.scroll, 1e-3f);
    EXPECT_NEAR(strip->Slider()->CurrentValue(), c.barAtOpen, 1e-4f);
    if (c.afterWin) {
        // The fill waits 0.25 s, grows for 0.5 s, and only then lights the current slot.
        EXPECT_FALSE(current->IsSelected());
        // The flag is used up as the strip opens, not when the fill ends; the -1 default makes a
        // key that was never written fail here.
        EXPECT_EQ(engine::Prefs::GetInt("FirstOpeningAfterCompletion", -1), 0);
        // At 60 frames a second the three checks fall at about 0.2 s, 0.53 s and 0.78 s: before
        // the fill starts, during it, and after its end at 0.75 s.
        w.frames(12);  // the strip was built a frame or two ago
        EXPECT_NEAR(strip->Slider()->CurrentValue(), c.barAtOpen, 1e-4f);
        w.frames(20);
        EXPECT_GT(strip->Slider()->CurrentValue(), c.barAtOpen);
        EXPECT_FALSE(current->IsSelected());
        w.frames(15);
    }
    EXPECT_NEAR(strip->Slider()->CurrentValue(), c.barFinal, 1e-4f);
    EXPECT_TRUE(current->IsSelected());
    for (auto& slot : slots)
        if (slot.Get() != current) {
            EXPECT_FALSE(slot->IsSelected()) << slot->Level();
        }
    EXPECT_EQ(current->Background()->GetSprite(), strip->VisualData().FocusBackground);

    // The next opening builds the strip afresh: no second fill, the bar at its end at once.
    w.game()->LoadLevel();
    // Wait for the closing first: the screen may still be open just after LoadLevel, and the
    // second wait would then end at once on the old strip.
    w.until([&] { return !ScreensWorld::open(w.start()); }, 60);
    w.until([&] { return ScreensWorld::open(w.start()); }, 60);
    EXPECT_NEAR(strip->Slider()->CurrentValue(), c.barFinal, 1e-4f);
    EXPECT_TRUE(current->IsSelected());
}

// Each level adds 0.0895 to the bar, from 0.1945 at a stage's first: level 7 ends at 0.1945 + 6 *
// 0.0895 = 0.7315 and opens after a win at level 6's 0.642.
INSTANTIATE_TEST_SUITE_P(
    Stages, LevelStripTest,
    ::testing::Values(StripCase{"FreshInstall", 1, false, 1, 0, 0.1945f, 0.1945f, 0.f, "STAGE 1"},
                      StripCase{"LevelSevenAfterAWin", 7, true, 1, 6, 0.642f, 0.7315f, 0.75f, "STAGE 1"},
                      StripCase{"LevelTen", 10, false, 1, 9, 1.f, 1.f, 1.f, "STAGE 1"},
                      StripCase{"LevelElevenIsStageTwo", 11, false, 11, 0, 0.1945f, 0.1945f, 0.f, "STAGE 2"}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(LevelStripTest, SlotsAheadUseThePassivePictureAndReachedOnesTheActiveOne) {
    ScreensWorld w(4);
    LevelSlotHandler* strip = w.start()->SlotHandler();
    for (auto& slot : strip->Slots()) {
        if (slot->Level() < 4) {
            EXPECT_EQ(slot->Background()->GetSprite(), strip->VisualData().ButtonBackground.Active);
        } else if (slot->Level() > 4) {
            EXPECT_EQ(slot->Background()->GetSprite(), strip->VisualData().ButtonBackground.Passive);
        }
    }
    // Without this, one picture used for both states would pass the loop above.
    EXPECT_NE(strip->VisualData().ButtonBackground.Active, strip->VisualData().ButtonBackground.Passive);
}

TEST(StageRewardTest, TheFirstLevelOfANewStageOffersThePreviousStageOnceAndPaysItsCoins) {
    {
        ScreensWorld w(12);
        StageCompletionPopup* panel = w.start()->StagePopup();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->IsShown());
    }
    ScreensWorld w(11);
    StageCompletionPopup* panel = w.start()->StagePopup();
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->CurrentStage(), 1);
    EXPECT_EQ(panel->StageDisplay()->GetText(), "1");
    ASSERT_FALSE(panel->RewardItems().empty());
    const int amount = panel->RewardItems()[0]->m_AddingAmount;
    int hidden = 0;
    // The callback writes to a local by reference, and the world is destroyed after that local, so
    // the callback is removed before the test ends.
    auto token = panel->onHidden.Add([&] { ++hidden; });
    panel->ButtonHandler()->ButtonNext()->Click();
    // Checked with no frame run since the click, so the panel must lock within the click itself.
    EXPECT_FALSE(panel->Group()->Interactable());
    // Paid and marked taken at the tap, together: a kill during the flight neither loses the
    // coins nor lets the next start pay them again.
    EXPECT_EQ(engine::Prefs::GetInt("Coin", 0), amount);
    EXPECT_EQ(engine::Prefs::GetInt("TakenStage", 0), 1);
    w.until([&] { return !panel->IsShown(); }, 900);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(engine::Prefs::GetInt("Coin", 0), amount);
    EXPECT_EQ(engine::Prefs::GetInt("TakenStage", 0), 1);
    panel->onHidden.Remove(token);
    // Taken: the same stage is never offered again.
    panel->TryToOpen(1);
    EXPECT_FALSE(panel->IsShown());
}

TEST(StageRewardTest, ThePanelSoundsAsItOpensAndAsItFadesLikeThePopups) {
    ScreensWorld w(11);
    StageCompletionPopup* panel = w.start()->StagePopup();
    ASSERT_TRUE(panel->IsShown());
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    ASSERT_NE(audio, nullptr);
    const std::string popupSound = SDK::SoundManager::Instance()->Audio()->PopupSound->Name();
    // Counts over the whole play log, so each check compares with a count taken just before.
    auto popupSounds = [&] {
        return std::count_if(audio->PlayLog().begin(), audio->PlayLog().end(),
                             [&](const engine::AudioPlayRecord& r) { return r.clipName == popupSound; });
    };
    auto before = popupSounds();
    panel->ButtonHandler()->ButtonNext()->Click();
    w.until([&] { return !panel->IsShown(); }, 900);
    EXPECT_EQ(popupSounds(), before + 1) << "the fade";
    before = popupSounds();
    // Stage 2 can open because the claim above marked only stage 1 as taken.
    panel->TryToOpen(2);
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(popupSounds(), before + 1) << "the opening";
    panel->TryToOpen(1);
    EXPECT_EQ(popupSounds(), before + 1) << "a taken stage opens nothing and sounds nothing";
}

// The panel's reward authored as nothing or less: the claim pays nothing, warns once and the
// panel still closes, so its dim never blocks the play button.
TEST(StageRewardTest, ARewardOfNothingClosesThePanelWithOneWarning) {
    for (int authored : {0, -50}) {
        ScreensWorld w(11);
        StageCompletionPopup* panel = w.start()->StagePopup();
        ASSERT_TRUE(panel->IsShown());
        for (const auto& item : panel->RewardItems()) item->m_AddingAmount = authored;
        // Capturing starts after the world is built, so warnings from loading don't count; one is
        // expected for each reward item.
        engine::Log::Capture log;
        panel->ButtonHandler()->ButtonNext()->Click();
        // The wait returns the frames it used, so reaching 300 means the panel never closed.
        const int used = w.until([&] { return !panel->IsShown(); }, 300);
        EXPECT_LT(used, 300) << authored;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), panel->RewardItems().size()) << authored;
        EXPECT_EQ(engine::Prefs::GetInt("Coin", 0), 0) << authored;
    }
}

// A claim that comes again for a stage already taken (a late advert callback, a second tap).
TEST(StageRewardTest, AStageIsNeverPaidTwice) {
    ScreensWorld w(11);
    StageCompletionPopup* panel = w.start()->StagePopup();
    ASSERT_TRUE(panel->IsShown());
    const int amount = panel->RewardItems()[0]->m_AddingAmount;
    panel->ButtonHandler()->ButtonNext()->Click();
    // The first claim locks the panel, so button and group are switched on by hand to let the
    // second click through; the saved stage must then stop the payment.
    panel->ButtonHandler()->ButtonNext()->SetInteractable(true);
    panel->Group()->SetInteractable(true);
    panel->ButtonHandler()->ButtonNext()->Click();
    w.until([&] { return !panel->IsShown(); }, 900);
    EXPECT_EQ(engine::Prefs::GetInt("Coin", 0), amount);
    EXPECT_EQ(engine::Prefs::GetInt("TakenStage", 0), 1);
}

}  // namespace
