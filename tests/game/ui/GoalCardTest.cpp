#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/matching/AmountDisplay.h"
#include "game/ui/GoalCard.h"
#include "tests/game/core/MainSceneWorld.h"

namespace {

using GameplayLogic::Matching::AmountDisplay;
using SDK::Ui::HUD::GoalCard;

// The shipped main scene at a given level, headless, play not yet started.
struct GoalWorld : tt_test::MainSceneWorld {
    explicit GoalWorld(int levelNumber) : MainSceneWorld(2024, true) {
        engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::ContentReport report;
        LoadMainScene(report);
        ExpectNoProblems(report);
        ListenAndSettle();
    }
    GoalCard* Card() { return Scene().FindFirstActive<GoalCard>(); }
    AmountDisplay* Counter() { return Scene().FindFirstActive<AmountDisplay>(); }
};

struct GoalCase {
    const char* kind;
    int level;
    const char* goal;
    const char* counter;  // the counter's text as play starts
};

class GoalCardTest : public ::testing::TestWithParam<GoalCase> {};

// Each level kind's first level says its goal with its own number when play starts, and its
// counter shows nothing done out of that number; the card goes at the first touch.
TEST_P(GoalCardTest, TheGoalAndTheCounterShowAtTheStartWithTheLevelsNumbers) {
    const GoalCase c = GetParam();
    GoalWorld w(c.level);
    GoalCard* card = w.Card();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->IsShown()) << "no card over the start screen";
    w.Start(5);
    EXPECT_EQ(card->ShownText(), c.goal);
    AmountDisplay* counter = w.Counter();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->Visual(), nullptr);
    EXPECT_TRUE(counter->Visual()->ActiveInHierarchy()) << "the counter is on the HUD";
    EXPECT_EQ(counter->TextDisplay()->GetText(), c.counter);

    w.Pointer(engine::PointerEvent::Type::Down, {20.f, 20.f});
    w.Pointer(engine::PointerEvent::Type::Up, {20.f, 20.f});
    EXPECT_FALSE(card->IsShown()) << "the first touch takes the card away";
}

// Left alone, the card goes by itself after a moment.
TEST(GoalCard, GoesAwayByItselfAfterAMoment) {
    GoalWorld w(1);
    w.Start(5);
    GoalCard* card = w.Card();
    ASSERT_TRUE(card->IsShown());
    w.runtime.RunFrames(static_cast<int>(card->m_ShowTime * 60.f) + 5);
    EXPECT_FALSE(card->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Kinds, GoalCardTest,
                         ::testing::Values(GoalCase{"itembox", 1, "Fill 1 box", "0/1"}, GoalCase{"itembox4", 4, "Fill 5 boxes", "0/5"},
                                           GoalCase{"cartruck", 5, "Load 2 trucks", "0/2"},
                                           GoalCase{"cloth", 7, "Dress everyone alike", "0/2"},
                                           GoalCase{"clothlast", 13, "Dress everyone alike", "0/3"},
                                           GoalCase{"charactercar", 9, "Seat everyone in 2 cars", "0/2"}),
                         [](const ::testing::TestParamInfo<GoalCase>& info) { return std::string(info.param.kind); });

}  // namespace
