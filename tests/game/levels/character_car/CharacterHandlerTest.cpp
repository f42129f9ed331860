/*
 * Tests how the handler takes characters from the pool, colours them and places them at spawn
 * entries, and how it gives them back. The fixture prepares six pooled characters, five spawn
 * entries and an inactive level. A test hands over the group sizes and then activates the level,
 * which is when the characters are taken. They stay hidden until the level-started event, and
 * deactivating the level before that returns them.
 */
#include <fstream>
#include <map>
#include <set>

#include "engine/content/ContentReport.h"
#include "engine/core/Random.h"
#include "game/core/GameManager.h"
#include "game/levels/character_car/SimpleCharacterHandler.h"
#include "game/matching/MatchingEntityPool.h"
#include "tests/game/levels/character_car/CharacterCarWorld.h"

namespace {

using GameplayLogic::Matching::CharacterSpawnConfig;
using GameplayLogic::Matching::MatchingEntityPool;
using tt_test::cc::SimpleCharacter;
using tt_test::cc::SimpleCharacterHandler;

// A pool of character holders and a handler with five spawn entries, built inactive.
struct CharacterHandlerTest : ::testing::Test {
    // Declared first, since the handler and the spawn data below are borrowed from its scene and
    // assets.
    tt_test::CharacterCarWorld w;
    SimpleCharacterHandler* handler = nullptr;
    const CharacterSpawnConfig* spawns = nullptr;

    void SetUp() override {
        engine::Node* poolNode = w.Root("Pool");
        poolNode->SetActive(false);
        auto* pool = poolNode->AddComponent<MatchingEntityPool>();
        // The pool stores holders, so each built character is traced back to its parent node. Six
        // holders for five entries leave one spare.
        std::vector<GameplayLogic::Matching::MatchingEntityHolder*> holders;
        for (int i = 0; i < 6; ++i)
            holders.push_back(w.character()->GetNode()->Parent()->GetComponent<GameplayLogic::Matching::MatchingEntityHolder>());
        // The pool has to know its holders before its node is activated.
        pool->SetRawPoolables(holders);
        poolNode->SetActive(true);

        // Only the second entry says NeedToMove; the others rely on the default, which is to walk.
        // The differing rotations and positions let a mixed-up entry show.
        std::ofstream(w.content.dir / "Spawns.json") << R"({"type": "CharacterSpawnConfig", "m_Data": [
            {"Position": [0, 0, 0], "Rotation": [0, 90, 0]},
            {"Position": [1, 0, 0], "Rotation": [0, 0, 0], "NeedToMove": false},
            {"Position": [2, 0, 0], "Rotation": [0, 0, 0]},
            {"Position": [3, 0, 0], "Rotation": [0, 0, 0]},
            {"Position": [4, 0, 5], "Rotation": [0, 180, 0]}]})";
        spawns = engine::Assets::Load<CharacterSpawnConfig>("Spawns.json");
        ASSERT_NE(spawns, nullptr);

        engine::Node* level = w.Root("Level");
        level->SetActive(false);
        handler = level->AddComponent<SimpleCharacterHandler>();
        // The point giver is moved under the level before setRefs, so it is already in the
        // handler's subtree when references are collected.
        w.giver({{5.f, 0.f, 5.f}})->GetNode()->SetParent(level, true);
        handler->setRefs();
    }
    void activate(std::vector<int> distribution) {
        // Content comes before activation, because activating the level spawns from it.
        handler->SetContent(std::move(distribution), spawns);
        handler->GetNode()->SetActive(true);
    }
};

TEST_F(CharacterHandlerTest, TwoGroupsOfTwoAndThreeGetDifferentColoursAtRandomEntries) {
    // Collects the distinct colour sequences over all seeds, with red as 0 and blue as 1, for
    // example 0, 1, 1, 0, 1.
    std::set<std::vector<int>> orders;
    for (int seed = 1; seed <= 8; ++seed) {
        // Fixed seeds make each round repeatable.
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        handler->GetNode()->SetActive(false);
        // Characters of the previous round go back to the pool.
        SDK::GameManager::onGameReset.Invoke();
        activate({2, 3});
        ASSERT_EQ(handler->Characters().size(), 5u);
        std::map<const tt_test::cc::CharacterCarMatchingConfig*, int> counts;
        std::vector<int> order;
        for (const auto& c : handler->Characters()) {
            ++counts[c->Config()];
            order.push_back(c->Config() == w.red ? 0 : 1);
        }
        ASSERT_EQ(counts.size(), 2u) << "seed " << seed;
        // The map is sorted by pointer, so either colour can come first, and either may have got
        // the group of two. Only the smaller and larger counts are certain.
        const int a = counts.begin()->second, b = counts.rbegin()->second;
        EXPECT_EQ(std::min(a, b), 2);
        EXPECT_EQ(std::max(a, b), 3);
        orders.insert(order);
    }
    // If the groups were laid out one after the other, only 00111 and 11000 could occur. A third
    // sequence proves that the entries are mixed as well.
    EXPECT_GT(orders.size(), 2u) << "colours should land on random entries";
}

TEST_F(CharacterHandlerTest, CharactersStandAtTheirEntriesHiddenUntilTheLevelStarts) {
    activate({5});
    ASSERT_EQ(handler->Characters().size(), 5u);
    const auto& data = spawns->Data();
    // Character i belongs to entry i; only the colours are shuffled, not the places.
    for (std::size_t i = 0; i < data.size(); ++i) {
        SimpleCharacter* c = handler->Characters()[i].Get();
        EXPECT_EQ(c->GetNode()->Position(), data[i].Position);
        // The angle is read back from the node's rotation, so a small rounding error is allowed.
        EXPECT_NEAR(c->GetNode()->EulerAngles().y, data[i].Rotation.y, 1e-3f);
        EXPECT_EQ(c->GetMover()->NeedToMove(), data[i].NeedToMove);
        EXPECT_FALSE(c->GetNode()->ActiveInHierarchy());
    }
    SDK::GameManager::onLevelStarted.Invoke();
    for (const auto& c : handler->Characters()) EXPECT_TRUE(c->GetNode()->ActiveInHierarchy());
    // The walkers head for the level's only point; the one told to stand does not.
    EXPECT_TRUE(handler->Characters()[0]->GetMover()->TargetPosition().has_value());
    EXPECT_FALSE(handler->Characters()[1]->GetMover()->TargetPosition().has_value());
}

TEST_F(CharacterHandlerTest, ContentCheckNamesTheSpawnConfigWhenColoursAndCharactersDiffer) {
    struct Case {
        std::vector<int> distribution;
        bool problem;
    };
    // The group sizes must add up to the five entries: 2 + 3 fits, while 4, 6 and an empty list
    // with 0 do not. The level stays inactive, so the check works without spawning anyone.
    for (const Case& c : {Case{{2, 3}, false}, Case{{2, 2}, true}, Case{{6}, true}, Case{{}, true}}) {
        handler->SetContent(c.distribution, spawns);
        engine::ContentReport report;
        handler->CheckContent(report);
        ASSERT_EQ(report.Problems().size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_EQ(report.Problems()[0].message, "Different amount of used colors and characters for Spawns!");
        }
    }
}

TEST_F(CharacterHandlerTest, ALevelLeftBeforeItStartedHandsItsCharactersBackToThePool) {
    activate({2, 3});
    auto* pool = MatchingEntityPool::Instance();
    // Five of the six characters are out, one for each entry.
    EXPECT_EQ(pool->StoredPoolables().size(), 1u);
    // The level-started event was never sent, so characters that were never shown have to find
    // their way back too.
    handler->GetNode()->SetActive(false);
    EXPECT_EQ(pool->StoredPoolables().size(), 6u);
}

}  // namespace
