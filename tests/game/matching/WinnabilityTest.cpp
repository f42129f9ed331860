#include <gtest/gtest.h>

#include "engine/content/Asset.h"
#include "game/matching/Winnability.h"

namespace {

using GameplayLogic::Matching::Winnability;

// Two kinds stand in for colours; only their identity matters.
const engine::Asset k_Red, k_Blue;
const engine::Asset* const red = &k_Red;
const engine::Asset* const blue = &k_Blue;

struct Case {
    const char* name;
    std::vector<Winnability::Receiver> waiting;
    int toCome;
    int toComeCapacity;
    std::map<const engine::Asset*, int> free;
    bool endless;
    bool winnable;
};

class WinnabilityCases : public ::testing::TestWithParam<Case> {};

TEST_P(WinnabilityCases, MatchesWhatIsLeftAgainstWhatIsNeeded) {
    const Case& c = GetParam();
    Winnability outlook;
    outlook.Waiting = c.waiting;
    outlook.ToCome = c.toCome;
    outlook.ToComeCapacity = c.toComeCapacity;
    outlook.Free = c.free;
    outlook.EndlessSupply = c.endless;
    EXPECT_EQ(outlook.CanBeWon(), c.winnable) << outlook.Missing();
    EXPECT_EQ(outlook.Missing().empty(), c.winnable);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WinnabilityCases,
    ::testing::Values(
        // Queue trucks of two, three cars of each colour (shipped level 5).
        Case{"queueAtStart", {{nullptr, 0, 2}}, 1, 2, {{red, 3}, {blue, 3}}, false, true},
        Case{"thirdRedOnTheSecondTruck", {{red, 1, 2}}, 0, 2, {{blue, 3}}, false, false},
        Case{"secondTruckEmptyOneRedLeft", {{nullptr, 0, 2}}, 0, 2, {{red, 1}, {blue, 3}}, false, true},
        Case{"nothingToComeAndNothingWaiting", {}, 0, 0, {{red, 3}}, false, true},
        // Two cars of three seats, three characters of each colour (shipped level 10).
        Case{"oneColourSplitOverTwoCars", {{red, 1, 3}, {red, 1, 3}}, 0, 3, {{red, 1}, {blue, 3}}, false, false},
        Case{"oneColourPerCar", {{red, 1, 3}, {blue, 1, 3}}, 0, 3, {{red, 2}, {blue, 2}}, false, true},
        Case{"twoEmptyCarsOneColourShort", {{nullptr, 0, 3}, {nullptr, 0, 3}}, 0, 3, {{red, 3}, {blue, 2}}, false, false},
        // Boxes of three still to come.
        Case{"boxesToComeFromOneKind", {{red, 3, 3}}, 2, 3, {{blue, 6}}, false, true},
        Case{"moreBoxesThanItems", {{nullptr, 0, 3}}, 2, 3, {{red, 3}, {blue, 3}}, false, false},
        // Lanes bring every colour without end.
        Case{"lanesAlwaysSupply", {{red, 1, 2}, {blue, 1, 2}}, 0, 2, {}, true, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A planned drop is judged on the state after it: the player's check before it lets go.
TEST(Winnability, AfterPlacingShowsWhetherADropLeavesTheLevelWinnable) {
    Winnability outlook;
    outlook.Waiting = {{red, 1, 3}, {nullptr, 0, 3}};
    outlook.Free = {{red, 2}, {blue, 3}};
    EXPECT_TRUE(outlook.CanBeWon());
    EXPECT_FALSE(outlook.AfterPlacing(1, red).CanBeWon()) << "a red in the empty car splits the colour";
    EXPECT_TRUE(outlook.AfterPlacing(1, blue).CanBeWon());
    const Winnability full = outlook.AfterPlacing(0, red).AfterPlacing(0, red);
    EXPECT_EQ(full.Waiting.size(), 1u) << "a full car no longer waits";
    EXPECT_TRUE(full.CanBeWon());
    // A drop the receiver cannot take changes nothing.
    EXPECT_EQ(outlook.AfterPlacing(0, blue).Free.at(blue), 3);
}

}  // namespace
