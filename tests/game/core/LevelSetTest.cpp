/*
 * Checks how a level number turns into the one active level, by raising the static GameManager
 * events and looking at which child node is switched on. LevelSet builds a detached tree of a
 * manager and its levels, configures it and hands it to the world's scene. A load event shows a
 * level and a reset event switches it off again, so a test that loads repeatedly sends a reset
 * before the next load. The later tests cover the camera pose, the raised events and a disabled
 * manager.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/JsonReadArchive.h"
#include "engine/core/MathUtil.h"
#include "game/core/CameraManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using tt_test::CoreTestWorld;

// A level manager with `count` inactive level children named "Level 1".."Level N".
struct LevelSet {
    LevelManager* manager = nullptr;
    // In list order, so index 0 is "Level 1". The scene owns the nodes once the tree is adopted.
    std::vector<Level*> levels;

    LevelSet(CoreTestWorld& w, int count, int loopStart = 10) {
        auto root = std::make_unique<engine::Node>("LevelManager");
        manager = root->AddComponent<LevelManager>();
        for (int i = 1; i <= count; ++i) {
            engine::Node* node = root->CreateChild("Level " + std::to_string(i));
            node->SetActive(false);
            Level* level = node->AddComponent<Level>();
            // Each level has its own pose, so a test can tell whose was applied: level 2 sits at
            // (0, 12, -5).
            level->CameraData.Position = {0.f, 10.f + i, -5.f};
            level->CameraData.Rotation = {45.f, static_cast<float>(i), 0.f};
            levels.push_back(level);
        }
        setLoopStart(loopStart);
        // Comes after the children and the loop start are in place; the tree joins the scene last,
        // already configured.
        manager->setRefs();
        w.Scene().Adopt(std::move(root));
    }
    void setLoopStart(int start) {
        nlohmann::json fields = {{"m_LoopedLevelStartIndex", start}};
        engine::ContentReport report;
        engine::JsonReadArchive reader(fields, "test", "", report);
        manager->Serialize(reader);
        EXPECT_TRUE(report.Empty());
    }
    // Index of the active level, or -1 when none is. The scan goes on after a hit so that a second
    // active level fails the test; ASSERT cannot be used in a function that returns a value.
    int activeIndex() const {
        int found = -1;
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i]->GetNode()->ActiveSelf()) {
                EXPECT_EQ(found, -1) << "two levels active";
                found = static_cast<int>(i);
            }
        return found;
    }
};

// Expected indices past the end fit start + (number - count - 1) % (count - start). With 25 levels
// and start 10, number 40 gives 10 + 14 % 15 = 24 and 41 gives 10 + 15 % 15 = 10.
TEST(LevelSetTest, NumbersMapInOrderThenCycleThroughTheTail) {
    struct Case {
        int count, number, expectedIndex;
    };
    // Numbers below 1 play the first level rather than indexing out of range. With 25 levels the 41st
    // plays the 11th again; with the 30 shipped, the 31st plays the 11th, the 41st the 21st, the 51st the 11th.
    const Case cases[] = {{25, 1, 0},   {25, 2, 1},   {25, 25, 24}, {25, 26, 10}, {25, 40, 24}, {25, 41, 10},
                          {25, 55, 24}, {25, 56, 10}, {25, 0, 0},   {25, -3, 0},  {30, 30, 29}, {30, 31, 10},
                          {30, 41, 20}, {30, 50, 29}, {30, 51, 10}};
    for (const int count : {25, 30}) {
        CoreTestWorld w;
        LevelSet set(w, count, 10);
        for (const Case& c : cases) {
            if (c.count != count) continue;
            SDK::GameManager::onGameReset.Invoke();
            SDK::GameManager::onLevelLoaded.Invoke(c.number);
            EXPECT_EQ(set.activeIndex(), c.expectedIndex) << count << " levels, number " << c.number;
            EXPECT_EQ(set.manager->CurrentLevel(), set.levels[static_cast<std::size_t>(c.expectedIndex)]);
        }
    }
}

// The start index 10 lies beyond the five levels, so there is no tail to repeat and the whole list
// wraps: 7 gives (7 - 1) % 5 = 1.
TEST(LevelSetTest, WithoutACycleNumbersPastTheEndCycleTheWholeList) {
    CoreTestWorld w;
    LevelSet set(w, 5, 10);
    const int cases[][2] = {{5, 4}, {6, 0}, {7, 1}, {11, 0}};
    for (auto& c : cases) {
        SDK::GameManager::onGameReset.Invoke();
        SDK::GameManager::onLevelLoaded.Invoke(c[0]);
        EXPECT_EQ(set.activeIndex(), c[1]) << "number " << c[0];
    }
}

// A start of 3 with 3 levels leaves a tail of 3 - 3 = 0, and a remainder by zero is undefined in
// C++. Number 4 has to fall back to the first level.
TEST(LevelSetTest, StartIndexEqualToCountGivesAnEmptyCycleAndStillPlays) {
    CoreTestWorld w;
    LevelSet set(w, 3, 3);
    SDK::GameManager::onLevelLoaded.Invoke(4);
    EXPECT_EQ(set.activeIndex(), 0);
}

TEST(LevelSetTest, NoLevelsSwitchesTheManagerOff) {
    CoreTestWorld w;
    LevelSet set(w, 0);
    EXPECT_FALSE(set.manager->GetNode()->ActiveSelf());
    SDK::GameManager::onLevelLoaded.Invoke(1);
    EXPECT_EQ(set.manager->CurrentLevel(), nullptr);
}

TEST(LevelSetTest, ResetAndReloadOfTheSameLevelRaisesShownAndAddedAgainAndReappliesThePose) {
    CoreTestWorld w;
    LevelSet set(w, 3);
    auto cameraRoot = std::make_unique<engine::Node>("CameraManager");
    auto* cameras = cameraRoot->AddComponent<CameraManager>();
    engine::Node* mainCamera = cameraRoot->CreateChild("Main Camera");
    auto* rig = cameraRoot->CreateChild("PlayerCamera")->AddComponent<VirtualCamera>();
    rig->SetOutput(mainCamera);
    cameras->setRefs();
    w.Scene().Adopt(std::move(cameraRoot));
    ASSERT_EQ(cameras->PlayerCamera(), rig);
    ASSERT_EQ(cameras->MainCameraNode(), mainCamera);

    std::vector<float> shown;
    std::vector<Level*> added;
    auto shownToken = Level::onShown.Add([&](float t) { shown.push_back(t); });
    auto addedToken = LevelManager::onLevelAdded.Add([&](Level* l) { added.push_back(l); });

    SDK::GameManager::onGameReset.Invoke();
    SDK::GameManager::onLevelLoaded.Invoke(2);
    const glm::vec3 pose = set.levels[1]->CameraData.Position;
    EXPECT_NEAR(glm::distance(rig->GetNode()->Position(), pose), 0.f, 1e-4f);
    // The camera is moved away (as a level could), then the same level is reset and reloaded.
    rig->GetNode()->SetPosition({99.f, 99.f, 99.f});
    SDK::GameManager::onGameReset.Invoke();
    EXPECT_FALSE(set.levels[1]->GetNode()->ActiveSelf());
    SDK::GameManager::onLevelLoaded.Invoke(2);
    EXPECT_TRUE(set.levels[1]->GetNode()->ActiveSelf());
    EXPECT_NEAR(glm::distance(rig->GetNode()->Position(), pose), 0.f, 1e-4f);
    const glm::quat expected = engine::math::EulerToQuat(set.levels[1]->CameraData.Rotation);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(rig->GetNode()->Rotation(), expected)), 1.f, 1e-4f);

    // One entry for each load; the resets add none.
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0], set.levels[1]);
    EXPECT_EQ(added[1], set.levels[1]);
    // The main camera takes the rig's pose at the end of the frame.
    w.runtime.Step();
    EXPECT_NEAR(glm::distance(mainCamera->Position(), pose), 0.f, 1e-4f);
    // The events are static while the handlers capture vectors local to this test, so the tokens
    // are used to take the handlers off.
    Level::onShown.Remove(shownToken);
    LevelManager::onLevelAdded.Remove(addedToken);
}

// Expects no subscriber at all, which holds only while nothing else in the world listens to these
// two events.
TEST(LevelSetTest, DisabledManagerNoLongerReacts) {
    CoreTestWorld w;
    LevelSet set(w, 3);
    SDK::GameManager::onLevelLoaded.Invoke(1);
    set.manager->GetNode()->SetActive(false);
    EXPECT_FALSE(SDK::GameManager::onLevelLoaded.HasSubscribers());
    EXPECT_FALSE(SDK::GameManager::onGameReset.HasSubscribers());
}

}  // namespace
