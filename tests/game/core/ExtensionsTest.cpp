/*
 * Pins down the behaviour of the small helpers the game code leans on: child search, angle and
 * range checks, array lookup, text formatting, shuffling and saving a transform. The value helpers
 * are checked through plain calls or tables of cases, while the node helpers build a small tree in
 * a fresh CoreTestWorld. Tests that depend on random numbers seed the generator first, so a
 * failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "game/core/ArrayExtension.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/FloatExtension.h"
#include "game/core/IntExtension.h"
#include "game/core/ListExtension.h"
#include "game/core/StringExtension.h"
#include "game/core/TransformDataSaver.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using SDK::Extensions::FindingChildExtension;
using tt_test::CoreTestWorld;

// An empty component that gives the typed search something to look for.
class Marker : public engine::Behaviour {};

// All direct children are compared before the search goes down into any of them, so the shallow
// match wins although "Early" comes first.
TEST(FindDeepChildTest, DirectChildWinsOverADeeperOneUnderAnEarlierSibling) {
    CoreTestWorld w;
    engine::Node* root = w.Root("Root");
    engine::Node* early = root->CreateChild("Early");
    early->CreateChild("Target")->SetLayer(1);
    engine::Node* direct = root->CreateChild("Target");
    EXPECT_EQ(FindingChildExtension::FindDeepChild(root, "Target"), direct);
}

// Once no direct child matches, the search finishes one child's subtree before the next. The match
// under A is three levels down and the one under B only two, yet A's is returned, so this is not a
// search by depth.
TEST(FindDeepChildTest, EarlierSiblingSubtreeWinsAndInactiveNodesAreSearched) {
    CoreTestWorld w;
    engine::Node* root = w.Root("Root");
    engine::Node* a = root->CreateChild("A");
    engine::Node* b = root->CreateChild("B");
    engine::Node* underA = a->CreateChild("Deep")->CreateChild("Target");
    b->CreateChild("Target");
    a->SetActive(false);
    EXPECT_EQ(FindingChildExtension::FindDeepChild(root, "Target"), underA);
    EXPECT_EQ(FindingChildExtension::FindDeepChild(root, "Missing"), nullptr);
    // A null parent is accepted and gives null.
    EXPECT_EQ(FindingChildExtension::FindDeepChild(nullptr, "Target"), nullptr);
    // The parent itself is never a match.
    EXPECT_EQ(FindingChildExtension::FindDeepChild(root, "Root"), nullptr);
}

TEST(FindDeepChildTest, TypedSearchReturnsNodeOrComponentAndLogsOneLinePerMiss) {
    CoreTestWorld w;
    engine::Node* root = w.Root("Root");
    engine::Node* plain = root->CreateChild("Plain");
    auto* marker = root->CreateChild("Marked")->AddComponent<Marker>();
    engine::Log::Capture log;
    EXPECT_EQ(FindingChildExtension::FindDeepChild<engine::Node>(root, "Plain"), plain);
    EXPECT_EQ(FindingChildExtension::FindDeepChild<Marker>(root, "Marked"), marker);
    EXPECT_TRUE(log.Lines().empty());
    // "Plain" exists but carries no Marker. A node without the wanted component counts as a miss
    // and is logged just like a name that is not found.
    EXPECT_EQ(FindingChildExtension::FindDeepChild<Marker>(root, "Plain"), nullptr);
    EXPECT_EQ(FindingChildExtension::FindDeepChild<engine::Node>(root, "Nowhere"), nullptr);
    // Stops the test here if lines are missing, since the next checks index into the list.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_EQ(log.Lines()[0].text, "FindDeepChild didn't find: 'Plain' in Node 'Root'");
    EXPECT_EQ(log.Lines()[1].text, "FindDeepChild didn't find: 'Nowhere' in Node 'Root'");
}

// Angle and bounds are first brought into the range above -180 up to and including 180, and only
// then compared. For 20 in [350, 370] the bounds become -10 and 10, so the result is 10.
TEST(ValueExtensionTest, ClampAngleNormalisesAllThreeThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {350.f, -10.f, 10.f, -10.f},  // 350 reads as -10
        {190.f, 0.f, 90.f, 0.f},      // 190 reads as -170, below the minimum
        {45.f, 0.f, 90.f, 45.f},
        {100.f, 0.f, 90.f, 90.f},
        {360.f, -5.f, 5.f, 0.f},      // 360 reads as 0
        {270.f, -100.f, 0.f, -90.f},  // 270 reads as -90
        {-90.f, -170.f, 170.f, -90.f},
        {-90.f, -180.f, 180.f, 180.f},  // -180 reads as 180, so the range is empty
        {725.f, 0.f, 10.f, 5.f},      // two turns and five degrees
        {20.f, 350.f, 370.f, 10.f},   // bounds normalise too: [-10, 10]
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SDK::Extensions::FloatExtension::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

// The bounds are taken in the order given and are not swapped: 5 is not between 6 and 4.
TEST(ValueExtensionTest, IsBetweenIncludesBothEnds) {
    struct Case {
        int number, first, second;
        bool expected;
    };
    const Case cases[] = {{5, 5, 5, true}, {5, 6, 4, false}, {4, 4, 6, true}, {6, 4, 6, true},
                          {3, 4, 6, false}, {7, 4, 6, false}, {-1, -3, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(SDK::Extensions::IntExtension::IsBetween(c.number, c.first, c.second), c.expected)
            << c.number << " in [" << c.first << ", " << c.second << "]";
}

// Searching for null gives false even though the array has null slots, so an empty slot does not
// count as a found item.
TEST(ValueExtensionTest, ContainsSkipsEmptySlotsAndRejectsNoArrayOrNoItem) {
    int a = 1, b = 2, c = 3;
    std::vector<int*> slots{nullptr, &a, nullptr, &b};
    using SDK::Extensions::ArrayExtension;
    EXPECT_TRUE(ArrayExtension::Contains(&slots, &b));
    EXPECT_FALSE(ArrayExtension::Contains(&slots, &c));
    EXPECT_FALSE(ArrayExtension::Contains(&slots, static_cast<int*>(nullptr)));
    EXPECT_FALSE(ArrayExtension::Contains(static_cast<std::vector<int*>*>(nullptr), &a));
}

// Placeholders are filled by index and not by position, so "{1}-{0}" puts the second argument
// first. Text and numbers can be mixed.
TEST(ValueExtensionTest, FormattedFillsNumberedPlaceholders) {
    EXPECT_EQ(SDK::Extensions::StringExtension::Formatted("Level {0}", 12), "Level 12");
    EXPECT_EQ(SDK::Extensions::StringExtension::Formatted("{1}-{0}", "a", 7), "7-a");
}

TEST(ListExtensionTest, ShufflesKeepEveryItemAndDependOnTheSeed) {
    using SDK::Extensions::ListExtension;
    std::vector<int> sorted(20);
    for (int i = 0; i < 20; ++i) sorted[static_cast<std::size_t>(i)] = i;
    // Both shuffles have the same signature, so one loop can run the same checks on each through a
    // function pointer.
    for (auto shuffle : {&ListExtension::Shuffle<int>, &ListExtension::ShuffleList<int>}) {
        std::vector<std::vector<int>> orders;
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            engine::Random::Seed(seed);
            std::vector<int> list = sorted;
            shuffle(list);
            // Sorting a copy and comparing it with the input shows that no item was lost or
            // doubled; the shuffled list itself is kept for comparing seeds.
            std::vector<int> check = list;
            std::sort(check.begin(), check.end());
            EXPECT_EQ(check, sorted);
            orders.push_back(list);
        }
        // Fails only if all three seeds give the same order, so two seeds that happen to agree are
        // tolerated.
        EXPECT_TRUE(orders[0] != orders[1] || orders[1] != orders[2]);
        EXPECT_NE(orders[0], sorted);
    }
    // A list of one item has nothing to swap and must come back unchanged.
    std::vector<int> one{42};
    ListExtension::ShuffleList(one);
    ListExtension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
}

// With three items and even draws, the chance that a given one is missed 200 times is (2/3)^200,
// about 6e-36. An index that is left out, such as the last one, would therefore show up.
TEST(ListExtensionTest, GetRandomItemReachesEveryIndex) {
    engine::Random::Seed(7);
    std::vector<int> items{10, 20, 30};
    std::vector<int> seen;
    for (int i = 0; i < 200; ++i) seen.push_back(SDK::Extensions::ListExtension::GetRandomItem(items));
    for (int v : items) EXPECT_NE(std::find(seen.begin(), seen.end(), v), seen.end()) << v;
}

TEST(TransformDataSaverTest, RestoresParentAndWorldOrLocalPose) {
    CoreTestWorld w;
    engine::Node* home = w.Root("Home");
    home->SetPosition({10.f, 0.f, 0.f});
    engine::Node* away = w.Root("Away");
    away->SetPosition({0.f, 5.f, 0.f});
    engine::Node* item = home->CreateChild("Item");
    item->SetLocalPosition({1.f, 2.f, 3.f});
    item->SetLocalRotation(engine::math::EulerToQuat({0.f, 90.f, 0.f}));

    for (bool local : {false, true}) {
        SDK::Utilities::TransformDataSaver saver(item);
        saver.Save(local);
        const glm::vec3 world = item->Position();
        EXPECT_EQ(saver.Parent(), home);
        item->SetParent(away, true);
        item->SetPosition({-4.f, -4.f, -4.f});
        // Moving the old parent between save and restore is what tells the two modes apart. In the
        // world pass the item returns to (11, 2, 3) although home is now at z = 1; in the local
        // pass it keeps its offset (1, 2, 3) and so moves along with home.
        home->SetPosition(home->Position() + glm::vec3(0.f, 0.f, 1.f));
        saver.Restore();
        EXPECT_EQ(item->Parent(), home);
        if (local) {
            EXPECT_NEAR(glm::distance(item->LocalPosition(), glm::vec3(1.f, 2.f, 3.f)), 0.f, 1e-4f);
        } else {
            EXPECT_NEAR(glm::distance(item->Position(), world), 0.f, 1e-4f);
        }
        // The world pass leaves the item at local z = 2, because home moved by one. Resetting the
        // offset gives the local pass the values it expects.
        item->SetParent(home, false);
        item->SetLocalPosition({1.f, 2.f, 3.f});
    }
}

}  // namespace
