#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/matching/AmountDisplay.h"
#include "game/matching/MatchingEntityPool.h"
#include "game/matching/ReceiverPool.h"
#include "game/matching/TimerDisplay.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using GameplayLogic::Matching::AmountDisplay;
using GameplayLogic::Matching::TimerDisplay;

// The shipped main scene: the level displays wait hidden, appear at level start with the first
// level's count and icon, and the pools hand out holders built from their templates.
TEST(MainSceneHudTest, DisplaysAppearAtLevelStartAndPoolsGiveHolders) {
    tt_test::CoreTestWorld w;
    w.runtime.AddSystem<engine::TweenManager>();
    engine::Assets::SetRoot(TT_CONTENT_DIR);
    engine::ContentReport report;
    engine::SceneLoader::LoadScene("scenes/main.json", w.Scene(), report);
    w.runtime.RunFrames(40);

    auto* timer = w.Scene().FindFirstActive<TimerDisplay>();
    auto* counter = w.Scene().FindFirstActive<AmountDisplay>();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(timer->TextDisplay(), nullptr);
    ASSERT_NE(counter->IconDisplay(), nullptr);
    EXPECT_FALSE(timer->Visual()->ActiveInHierarchy());
    EXPECT_FALSE(counter->Visual()->ActiveInHierarchy());

    Level* level = LevelManager::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    SDK::GameManager::Instance()->StartLevel();
    w.runtime.RunFrames(2);
    // Every matching level counts something: the counter shows 0 of its need with the level's icon.
    EXPECT_TRUE(counter->Visual()->ActiveInHierarchy());
    EXPECT_EQ(counter->TextDisplay()->GetText(), "0/" + std::to_string(counter->NeededAmount()));
    EXPECT_GT(counter->NeededAmount(), 0);
    EXPECT_NE(counter->IconDisplay()->GetSprite(), nullptr);
    EXPECT_EQ(counter->IconDisplay()->GetSprite(), GameConfig::Instance()->Popup().LevelVisualData.Box);
    EXPECT_EQ(timer->Visual()->ActiveInHierarchy(), level->PlayingTime() > 0.f);

    // The item-box level took a box and items through the pools.
    auto* entities = GameplayLogic::Matching::MatchingEntityPool::Instance();
    auto* receivers = GameplayLogic::Matching::ReceiverPool::Instance();
    ASSERT_NE(entities, nullptr);
    ASSERT_NE(receivers, nullptr);
    EXPECT_GT(entities->GetNode()->ChildCount(), 0u);
    EXPECT_GT(receivers->GetNode()->ChildCount(), 0u);
    engine::Assets::SetRoot(".");
}

}  // namespace
