/*
 * Tests how holders leave and re-enter their pool, how shuffle draws and range draws behave, and
 * what a spawn record stores. In the pool tests a holder comes from GetPoolable, hands over an
 * entity through TryToGetEntity, and Init and Show put that entity in play; hiding the entity
 * sends the holder back to the pool's store. The draw tests seed the shared random source before
 * drawing, so their results repeat from run to run.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "game/matching/DataRange.h"
#include "game/matching/MatchingEntityHolder.h"
#include "game/matching/MatchingEntityPool.h"
#include "game/matching/RandomItemProvider.h"
#include "game/matching/SpawnData.h"
#include "tests/game/matching/MatchingTestWorld.h"

TT_REGISTER_COMPONENT(tt_test::MatchItem)
TT_REGISTER_COMPONENT(tt_test::OtherItem)

namespace {

using GameplayLogic::Matching::DataRange;
using GameplayLogic::Matching::MatchingEntityBase;
using GameplayLogic::Matching::MatchingEntityHolder;
using GameplayLogic::Matching::MatchingEntityPool;
using GameplayLogic::Matching::RandomItemProvider;
using tt_test::MatchItem;
using tt_test::MatchKind;
using tt_test::OtherItem;

// A pool whose template holder carries a MatchItem and an OtherItem, all inactive.
struct PoolTest : ::testing::Test {
    tt_test::MatchingWorld w;
    MatchingEntityPool* pool = nullptr;
    MatchKind kind;

    PoolTest() {
        engine::Node* templates = w.Root("Templates");
        // Switched off before anything is added beneath it, so the template parts never become
        // active in the hierarchy while they are built.
        templates->SetActive(false);
        engine::Node* holderNode = templates->CreateChild("Holder");
        auto* holder = holderNode->AddComponent<MatchingEntityHolder>();
        engine::Node* a = holderNode->CreateChild("Item");
        a->AddComponent<MatchItem>();
        a->SetActive(false);
        engine::Node* b = holderNode->CreateChild("Other");
        b->AddComponent<OtherItem>();
        b->SetActive(false);
        holder->setRefs();
        engine::Node* poolNode = w.Root("Pool");
        // The pool node stays inactive until SetTemplate has run, so the pool already has
        // something to copy when it is activated.
        poolNode->SetActive(false);
        pool = poolNode->AddComponent<MatchingEntityPool>();
        pool->SetTemplate(holder);
        poolNode->SetActive(true);
    }

    // Takes an item out of a fresh holder and puts it in play.
    MatchItem* spawn(MatchingEntityHolder*& holder) {
        // The holder goes back to the caller by reference, because the tests later compare it with
        // what the pool stores or hands out.
        holder = pool->GetPoolable();
        MatchItem* item = nullptr;
        // The pointer's type selects the entity and 0 is the requested id. EXPECT is used because
        // ASSERT macros need a function that returns void.
        EXPECT_TRUE(holder->TryToGetEntity(item, 0));
        item->Init(&kind);
        item->Show();
        return item;
    }
};

TEST_F(PoolTest, EmptyPoolGrowsByOneCopyPerRequestAndHandsOutInactiveInstances) {
    MatchingEntityHolder* a = pool->GetPoolable();
    MatchingEntityHolder* b = pool->GetPoolable();
    MatchingEntityHolder* c = pool->GetPoolable();
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // None of the three was returned in between, so each must be a separate copy. Its entities
    // must hang under that copy, not under the template.
    for (auto* h : {a, b, c}) {
        EXPECT_EQ(h->GetNode()->Parent(), pool->GetNode());
        EXPECT_FALSE(h->GetNode()->ActiveSelf());
        EXPECT_EQ(h->Entities().size(), 2u);  // its own copies, gathered on the copy
        EXPECT_EQ(h->Entities()[0]->GetNode()->Parent(), h->GetNode());
    }
    EXPECT_EQ(MatchingEntityPool::Instance(), pool);
}

TEST_F(PoolTest, ReturnedHoldersComeBackLastReturnedFirst) {
    MatchingEntityHolder *h1, *h2, *h3;
    MatchItem* i1 = spawn(h1);
    MatchItem* i2 = spawn(h2);
    MatchItem* i3 = spawn(h3);
    EXPECT_TRUE(h1->GetNode()->ActiveInHierarchy());
    i2->Hide();
    i1->Hide();
    i3->Hide();
    EXPECT_FALSE(h3->GetNode()->ActiveSelf());
    // The store keeps the order of hiding, 2, 1, 3, and gives from its back: h3 goes first, then
    // h1, while h2 stays stored.
    EXPECT_EQ(pool->StoredPoolables(), (std::vector<MatchingEntityHolder*>{h2, h1, h3}));
    int given = 0;
    // Added after the three spawns, so the count covers just the two requests served from the
    // store.
    pool->onGiven.Add([&](MatchingEntityHolder*) { ++given; });
    EXPECT_EQ(pool->GetPoolable(), h3);
    EXPECT_EQ(pool->GetPoolable(), h1);
    EXPECT_EQ(given, 2);
}

TEST_F(PoolTest, AHolderTakenBackTwiceIsStoredOnce) {
    MatchingEntityHolder* h;
    MatchItem* item = spawn(h);
    item->Hide();
    // Hidden again after being reused and hidden: one entry per holder, whatever happens.
    MatchingEntityHolder* again = pool->GetPoolable();
    ASSERT_EQ(again, h);
    MatchItem* same = nullptr;
    ASSERT_TRUE(h->TryToGetEntity(same, 0));
    same->Init(&kind);
    same->Show();
    same->Hide();
    // Hide has already returned the holder, so raising the event by hand is a second return of the
    // same holder. The store must still have a single entry, or two later requests could receive
    // the same holder.
    h->onTakenBack.Invoke(h);
    EXPECT_EQ(pool->StoredPoolables(), std::vector<MatchingEntityHolder*>{h});
}

TEST_F(PoolTest, HolderPicksTheRequestedTypeAndLogsAMiss) {
    MatchingEntityHolder* h = pool->GetPoolable();
    OtherItem* other = nullptr;
    ASSERT_TRUE(h->TryToGetEntity(other, 0));
    EXPECT_EQ(h->CurrentEntity(), other);

    MatchingEntityHolder* h2 = pool->GetPoolable();
    MatchItem* wrongId = nullptr;
    engine::Log::Capture log;
    // The type exists in the holder but no entity answers to id 7, so type and id must both match.
    // The caller's pointer is still null after the miss.
    EXPECT_FALSE(h2->TryToGetEntity(wrongId, 7));
    EXPECT_EQ(wrongId, nullptr);
    EXPECT_TRUE(log.Contains("Entity of type tt_test::MatchItem wasn't found!", engine::LogLevel::Error));
}

TEST_F(PoolTest, HolderDeactivatedFromOutsideStaysOutOfThePool) {
    MatchingEntityHolder* h;
    MatchItem* item = spawn(h);
    // This goes around the item's own Hide. The holder drops its current entity and the item
    // counts as hidden, yet the holder is not put in the store.
    h->GetNode()->SetActive(false);
    EXPECT_EQ(h->CurrentEntity(), nullptr);
    EXPECT_TRUE(item->IsHidden());
    EXPECT_TRUE(pool->StoredPoolables().empty());
}

TEST_F(PoolTest, EntityLeftUnderAnotherNodeIsTakenBackIntoItsHolder) {
    MatchingEntityHolder* h;
    MatchItem* item = spawn(h);
    engine::Node* elsewhere = w.Root("Spot");
    item->GetNode()->SetParent(elsewhere, true);
    item->Hide();
    ASSERT_EQ(pool->GetPoolable(), h);
    MatchItem* again = nullptr;
    ASSERT_TRUE(h->TryToGetEntity(again, 0));
    // By the time the holder hands the item out again it must be a child of the holder, although
    // it was hidden while under Spot.
    EXPECT_EQ(again, item);
    EXPECT_EQ(item->GetNode()->Parent(), h->GetNode());
}

TEST(ShuffleBagTest, EveryItemOnceInEachCycle) {
    engine::Random::Seed(12345);
    MatchKind a, b, c;
    RandomItemProvider<const MatchKind*> bag({&a, &b, &c});
    std::vector<const MatchKind*> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(bag.GetRandom());
    for (int cycle = 0; cycle < 2; ++cycle) {
        std::map<const MatchKind*, int> counts;
        // Cycle 0 covers draws 0 to 2 and cycle 1 covers draws 3 to 5. A repeat inside a cycle
        // would leave fewer than three keys in the map.
        for (int i = 0; i < 3; ++i) ++counts[draws[static_cast<std::size_t>(cycle * 3 + i)]];
        EXPECT_EQ(counts.size(), 3u) << "cycle " << cycle;
    }
}

TEST(ShuffleBagTest, CycleCarriesOverUntilCleared) {
    engine::Random::Seed(7);
    MatchKind a, b, c;
    RandomItemProvider<const MatchKind*> bag({&a, &b, &c});
    // An unfinished cycle goes on: the two draws after the first complete it.
    std::map<const MatchKind*, int> counts;
    for (int i = 0; i < 3; ++i) ++counts[bag.GetRandom()];
    EXPECT_EQ(counts.size(), 3u);
    bag.GetRandom();
    // The first three draws emptied the bag. The fourth refilled it with three and took one, which
    // leaves two.
    EXPECT_EQ(bag.AvailableCount(), 2u);
    // A clear throws the rest away: the next draw starts a full cycle of three.
    bag.Clear();
    bag.GetRandom();
    // Refilled to three, less one draw. Without the clear, this draw would have left one of the
    // old cycle instead.
    EXPECT_EQ(bag.AvailableCount(), 2u);
}

TEST(ShuffleBagTest, DuplicatesInTheSetAreDrawnAsOften) {
    engine::Random::Seed(99);
    RandomItemProvider<int> bag({1, 1, 2});
    std::map<int, int> counts;
    // Three draws make one full cycle of {1, 1, 2}. Entries count by position, not by value, so 1
    // comes up twice.
    for (int i = 0; i < 3; ++i) ++counts[bag.GetRandom()];
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 1);
}

TEST(ShuffleBagTest, EmptySetLogsAndGivesNothing) {
    RandomItemProvider<const MatchKind*> bag;
    engine::Log::Capture log;
    EXPECT_EQ(bag.GetRandom(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(DataRangeTest, IntegerDrawsReachBothEndsAndNeverPassMax) {
    engine::Random::Seed(3);
    DataRange<int> range(2, 4);
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[range.GetRandom()];
    // The size is checked before seen[2] and seen[4] are read, because operator[] would insert a
    // missing key. For the same reason 5 is looked up with count.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[4], 0);
    EXPECT_EQ(seen.count(5), 0u);
    EXPECT_EQ(DataRange<int>(6, 6).GetRandom(), 6);
}

TEST(DataRangeTest, FloatDrawsStayInsideTheClosedRange) {
    engine::Random::Seed(4);
    DataRange<float> range(0.5f, 1.5f);
    // Both start on the wrong side of the range, so the first draw replaces them. The later limits
    // of 0.6 and 1.4 show that the draws come near both ends.
    float lo = 10.f, hi = -10.f;
    for (int i = 0; i < 500; ++i) {
        float v = range.GetRandom();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.5f);
    EXPECT_LT(lo, 0.6f);
    EXPECT_GT(hi, 1.4f);
    EXPECT_FLOAT_EQ(DataRange<float>(2.f, 2.f).GetRandom(), 2.f);
}

TEST(SpawnDataTest, RecordsWorldPositionAndRotationInZeroTo360) {
    tt_test::MatchingWorld w;
    MatchKind kind;
    MatchItem* item = w.item(&kind);
    item->GetNode()->Parent()->SetPosition({1.f, 0.f, 0.f});
    item->GetNode()->SetLocalPosition({0.f, 2.f, 3.f});
    item->GetNode()->SetEulerAngles({0.f, -90.f, 0.f});
    GameplayLogic::Matching::SpawnData data(item);
    // The parent adds x = 1 to the local (0, 2, 3), giving (1, 2, 3) in the world. The yaw of -90
    // is recorded as -90 + 360 = 270.
    EXPECT_NEAR(data.Position.x, 1.f, 1e-5f);
    EXPECT_NEAR(data.Position.y, 2.f, 1e-5f);
    EXPECT_NEAR(data.Position.z, 3.f, 1e-5f);
    EXPECT_NEAR(data.Rotation.y, 270.f, 1e-3f);
}

}  // namespace
