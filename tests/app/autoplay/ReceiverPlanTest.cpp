// The built-in player's plan for empty receivers: a colour is only given to an empty receiver
// when, after every receiver that has a colour is full, enough of it is left to fill this one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/ReceiverPlan.h"

namespace {

using app::ReceiverPlan;

// Kinds are compared by identity: three distinct objects stand for three colours.
int g_colours[3];
const void* const k_Red = &g_colours[0];
const void* const k_Blue = &g_colours[1];
const void* const k_Green = &g_colours[2];

struct Reserved {
    const void* kind;
    int places;
};

struct Case {
    const char* name;
    std::vector<const void*> entities;  // not yet seated
    std::vector<Reserved> reserved;     // receivers that already have a colour
    std::vector<int> emptyReceivers;    // places of each empty receiver, planned in order
    std::vector<const void*> expected;  // the colour each empty receiver gets (null: none fits)
};

}  // namespace

TEST(ReceiverPlan, GivesEachEmptyReceiverAColourThatCanStillFillIt) {
    const Case cases[] = {
        // Three date cars of two seats and two characters of each colour: one colour per car,
        // never a second car for the colour the first car took.
        {"three empty date cars share out three colours", {k_Red, k_Red, k_Blue, k_Blue, k_Green, k_Green}, {}, {2, 2, 2}, {k_Red, k_Blue, k_Green}},
        {"one red seated, one red walking: the red car keeps it, the next empty car takes another colour",
         {k_Red, k_Blue, k_Blue, k_Green, k_Green},
         {{k_Red, 1}},
         {2, 2},
         {k_Blue, k_Green}},
        // The third red car goes to the second truck: the plan does not count it twice.
        {"a truck of three is not given a colour with two left", {k_Red, k_Red, k_Blue, k_Blue, k_Blue}, {}, {3, 3}, {k_Blue, nullptr}},
        {"the colour with most left over wins over level order", {k_Red, k_Red, k_Blue, k_Blue, k_Blue, k_Blue}, {}, {2}, {k_Blue}},
        {"ties go to the colour seen first", {k_Green, k_Green, k_Red, k_Red}, {}, {2}, {k_Green}},
        {"a colour short for its own car is never offered to another", {k_Red, k_Blue, k_Blue}, {{k_Red, 2}}, {1, 1}, {k_Blue, k_Blue}},
        {"nothing left: no colour", {}, {}, {1}, {nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiverPlan plan;
        for (const void* kind : c.entities) plan.AddEntity(kind);
        for (const Reserved& r : c.reserved) plan.Reserve(r.kind, r.places);
        ASSERT_EQ(c.emptyReceivers.size(), c.expected.size());
        for (std::size_t i = 0; i < c.emptyReceivers.size(); ++i) {
            const void* kind = plan.KindFor(c.emptyReceivers[i]);
            EXPECT_EQ(kind, c.expected[i]) << "empty receiver " << i;
            plan.Reserve(kind, c.emptyReceivers[i]);
        }
    }
}

TEST(ReceiverPlan, LeftOverCountsEntitiesAgainstReservedPlaces) {
    ReceiverPlan plan;
    for (const void* kind : {k_Red, k_Red, k_Red, k_Blue}) plan.AddEntity(kind);
    plan.Reserve(k_Red, 2);
    plan.Reserve(k_Blue, 3);
    EXPECT_EQ(plan.LeftOver(k_Red), 1);
    EXPECT_EQ(plan.LeftOver(k_Blue), -2);
    EXPECT_EQ(plan.LeftOver(k_Green), 0);
}
