#include <gtest/gtest.h>

#include <map>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levels/item_box/Box.h"
#include "game/levels/item_box/BoxHandler.h"
#include "game/levels/item_box/BoxSpot.h"
#include "game/levels/item_box/Item.h"
#include "game/levels/item_box/ItemBoxMatchingLevel.h"
#include "game/levels/item_box/ItemSpawner.h"
#include "game/levels/item_box/PusherHandler.h"
#include "game/matching/MatchingEntityPool.h"
#include "game/matching/ReceiverPool.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelFailed.h"
#include "game/ui/Popup_LevelWin.h"
#include "tests/game/core/MainSceneWorld.h"

namespace {

using namespace GameplayLogic::Matching::ItemBoxMatching;

// The shipped main scene with level `levelNumber` saved as the one reached.
struct ItemBoxWorld : tt_test::MainSceneWorld {
    explicit ItemBoxWorld(int levelNumber) : MainSceneWorld(1234) {
        if (levelNumber > 1) engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::ContentReport report;
        LoadMainScene(report);
        ExpectNoProblems(report);
        ListenAndSettle();
    }

    ItemBoxMatchingLevel* Level() const {
        LevelManager* levels = LevelManager::Instance();
        return levels ? dynamic_cast<ItemBoxMatchingLevel*>(levels->CurrentLevel()) : nullptr;
    }

    // The start screen fades out and the heap settles.
    void Start() { MainSceneWorld::Start(150); }

    // The item a press at `at` picks up, if any.
    static Item* ItemUnder(glm::vec2 at) {
        const std::uint32_t interactable = 1u << 8;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(engine::Camera::Main()->ScreenPointToRay(at), hit, 100.f, interactable)) return nullptr;
        return hit.collider->GetNode()->GetComponent<Item>();
    }

    // A screen point where a press picks up a free item of `kind`; otherwise the item lying on
    // top of one, so that it can be moved aside.
    bool PressPoint(const ItemBoxMatchingConfig* kind, glm::vec2& point, Item*& picked, Item*& onTop) const {
        onTop = nullptr;
        for (const auto& handle : Level()->GetItemSpawner()->Items()) {
            Item* item = handle.Get();
            if (!item || item->Config() != kind || item->GetNode()->Layer() != 8) continue;
            const glm::vec3 centre = item->GetNode()->Position();
            for (glm::vec3 offset : {glm::vec3(0.f), glm::vec3(0.15f, 0.f, 0.f), glm::vec3(-0.15f, 0.f, 0.f),
                                     glm::vec3(0.f, 0.f, 0.15f), glm::vec3(0.f, 0.f, -0.15f)}) {
                glm::vec2 at = Screen(centre + offset);
                Item* under = ItemUnder(at);
                if (under == item) {
                    point = at;
                    picked = item;
                    return true;
                }
                if (under && !onTop) onTop = under;
            }
        }
        return false;
    }

    // The kind the box collects, or for an empty box the kind with the most free items.
    const ItemBoxMatchingConfig* WantedKind(const Box& box) const {
        if (box.MatchingConfig()) return box.MatchingConfig();
        std::map<const ItemBoxMatchingConfig*, int> free;
        for (const auto& handle : Level()->GetItemSpawner()->Items())
            if (Item* item = handle.Get(); item && item->GetNode()->Layer() == 8) ++free[item->Config()];
        const ItemBoxMatchingConfig* best = nullptr;
        for (auto& [kind, count] : free)
            if (!best || count > free[best]) best = kind;
        return best;
    }
    // One drag of a free item of the box's kind into the box, released where the box is at that
    // moment (it may be riding in); an item covering all of the kind is lifted aside instead.
    // True when an item went into the box.
    bool DropWanted(Box* box, int attempt) {
        glm::vec2 from;
        Item* item = nullptr;
        Item* onTop = nullptr;
        if (!PressPoint(WantedKind(*box), from, item, onTop)) {
            if (!onTop) return false;
            const glm::vec3 corner = Level()->GetItemSpawner()->GetNode()->Position() * glm::vec3(1.f, 0.f, 1.f) +
                                     glm::vec3(attempt % 2 ? 1.8f : -1.8f, 0.2f, 1.2f);
            Drag(Screen(onTop->GetNode()->Position()), Screen(corner));
            runtime.RunFrames(20);
            return false;
        }
        Pointer(engine::PointerEvent::Type::Down, from);
        for (int i = 1; i <= 4; ++i) {
            const glm::vec2 to = Screen(box->GetBoxSpot()->GetNode()->Position());
            Pointer(engine::PointerEvent::Type::Move, from + (to - from) * (i / 4.f));
        }
        Pointer(engine::PointerEvent::Type::Up, Screen(box->GetBoxSpot()->GetNode()->Position()));
        return item->GetNode()->Parent() == box->GetBoxSpot()->GetNode();
    }
    // Drops items until the box is full or `attempts` drags were made; returns the drops made.
    int Fill(Box* box, int attempts, int framesBetween) {
        int drops = 0;
        for (int attempt = 0; attempt < attempts && box->GetBoxSpot()->PlacedCount() < box->GetBoxSpot()->NeededAmount(); ++attempt) {
            if (DropWanted(box, attempt)) ++drops;
            runtime.RunFrames(framesBetween);
        }
        return drops;
    }
};

// A box filled while it still rides in finishes its ride, closes and is pushed out like every full
// box; the next box comes in behind it and the level goes on (shipped level 3, three boxes).
TEST(ItemBoxLevelPlayTest, ABoxFilledWhileRidingInArrivesThenLeavesLikeEveryFullBox) {
    ItemBoxWorld w(3);
    ItemBoxMatchingLevel* level = w.Level();
    ASSERT_NE(level, nullptr);
    w.Start();
    BoxHandler* handler = level->GetBoxHandler();
    Box* first = handler->CurrentBox();
    ASSERT_NE(first, nullptr);
    w.Fill(first, 20, 20);
    ASSERT_EQ(first->GetBoxSpot()->PlacedCount(), 3);
    Box* second = handler->CurrentBox();
    ASSERT_NE(second, nullptr);
    // The second box is shown 2.25 s after the first became full and rides in for a second.
    w.runtime.RunFrames(static_cast<int>(2.3f * 60.f));
    ASSERT_TRUE(second->GetNode()->ActiveInHierarchy());
    PusherHandler* pushers = handler->GetPusherHandler();
    const glm::vec3 taking = pushers->TakingBoxPoint()->Position();
    ASSERT_GT(glm::distance(second->GetNode()->Position(), taking), 0.2f) << "still riding in";
    w.Fill(second, 8, 0);
    ASSERT_EQ(second->GetBoxSpot()->PlacedCount(), 3) << "filled during its ride";
    ASSERT_GT(glm::distance(second->GetNode()->Position(), taking), 0.05f) << "still riding in when full";
    Box* third = handler->CurrentBox();
    ASSERT_NE(third, nullptr);
    bool arrived = false, pushedOut = false;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        w.runtime.Step();
        if (!second->GetNode()->ActiveInHierarchy()) break;
        if (glm::distance(second->GetNode()->Position(), taking) < 0.05f) arrived = true;
        if (arrived && glm::distance(second->GetNode()->Position(), pushers->OutPoint()->Position()) < 0.5f) pushedOut = true;
    }
    EXPECT_TRUE(arrived) << "it finished its ride at the taking point";
    EXPECT_TRUE(pushedOut) << "then the first pusher took it to the out point";
    EXPECT_FALSE(second->GetNode()->ActiveInHierarchy()) << "and it left";
    EXPECT_TRUE(third->GetNode()->ActiveInHierarchy());
    EXPECT_LT(glm::distance(third->GetNode()->Position(), taking), 0.05f) << "the next box stands at the taking point";
    EXPECT_EQ(third->GetNode()->Parent(), nullptr);
    EXPECT_EQ(w.failed, 0);
}


// The shipped main scene run only until its first level (`levelNumber`) is laid out.
struct FirstLoadWorld : tt_test::MainSceneWorld {
    explicit FirstLoadWorld(int levelNumber) : MainSceneWorld(1234) {
        engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::ContentReport report;
        LoadMainScene(report);
        ExpectNoProblems(report);
        RunUntilLevelLoaded();
    }
    ItemBoxMatchingLevel* Level() const { return dynamic_cast<ItemBoxMatchingLevel*>(LevelManager::Instance()->CurrentLevel()); }
    static std::size_t ItemHolders() { return GameplayLogic::Matching::MatchingEntityPool::Instance()->GetNode()->ChildCount(); }
    std::vector<glm::vec3> SpawnPoints() const {
        std::vector<glm::vec3> points;
        for (const auto& handle : Level()->GetItemSpawner()->Items()) points.push_back(handle->GetNode()->Position());
        return points;
    }
};

// No frame builds many pieces of a level: the pools build what the first level takes before it
// is announced, the busiest level's load builds none itself, and the items it still lacks come
// one new holder a frame. Play pressed at once takes them all, and the heap is the same either way.
TEST(ItemBoxLevelPlayTest, ALevelsItemsComeOneNewHolderAFrameAndPlayTakesTheRestInTheSameHeap) {
    std::vector<glm::vec3> spreadPoints;
    {
        FirstLoadWorld spread(4);
        ItemBoxMatchingLevel* level = spread.Level();
        ASSERT_NE(level, nullptr);
        const std::size_t wanted = level->Configs().size() * static_cast<std::size_t>(level->SpawnAmount());
        const std::size_t ready = FirstLoadWorld::ItemHolders();
        ASSERT_GT(ready, 0u) << "holders were built before the first level";
        ASSERT_LT(ready, wanted);
        EXPECT_EQ(level->GetItemSpawner()->Items().size(), ready) << "the load took the ready holders and built none";
        EXPECT_EQ(level->GetItemSpawner()->WaitingCount(), wanted - ready);
        EXPECT_NE(level->GetBoxHandler()->CurrentBox(), nullptr) << "the box is laid out with the level";
        for (std::size_t frame = 1; level->GetItemSpawner()->WaitingCount() > 0 && frame <= wanted; ++frame) {
            spread.runtime.Step();
            EXPECT_EQ(FirstLoadWorld::ItemHolders(), ready + frame) << "one new holder a frame";
        }
        EXPECT_EQ(level->GetItemSpawner()->Items().size(), wanted);
        spreadPoints = spread.SpawnPoints();
    }

    FirstLoadWorld atOnce(4);
    ASSERT_GT(atOnce.Level()->GetItemSpawner()->WaitingCount(), 0u);
    atOnce.Start(0);
    EXPECT_EQ(atOnce.Level()->GetItemSpawner()->WaitingCount(), 0u);
    EXPECT_EQ(atOnce.SpawnPoints(), spreadPoints) << "the same items in the same places";
    for (const auto& handle : atOnce.Level()->GetItemSpawner()->Items()) EXPECT_TRUE(handle->GetNode()->ActiveInHierarchy());
}

// Level 1 of the game, played to its win by dragging items from the heap into the box.
TEST(ItemBoxLevelPlayTest, TheFirstLevelIsWonByDraggingItemsIntoTheBox) {
    ItemBoxWorld w(1);
    ItemBoxMatchingLevel* level = w.Level();
    ASSERT_NE(level, nullptr) << "level 1 of the game is an item-box level";
    EXPECT_EQ(level->Configs().size(), 2u);
    EXPECT_EQ(level->NeededBoxAmount(), 1);
    EXPECT_LE(level->PlayingTime(), 0.f);
    w.Start();
    const std::size_t items = level->GetItemSpawner()->Items().size();
    EXPECT_EQ(items, level->Configs().size() * static_cast<std::size_t>(level->SpawnAmount()));
    // Every item landed in the tray, on screen.
    for (const auto& handle : level->GetItemSpawner()->Items()) {
        glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(handle->GetNode()->Position());
        EXPECT_GT(screen.x, 0.f);
        EXPECT_LT(screen.x, 540.f);
        EXPECT_GT(screen.y, 0.f);
        EXPECT_LT(screen.y, 960.f);
        EXPECT_GT(handle->GetNode()->Position().y, -0.1f);
    }

    Box* box = level->GetBoxHandler()->CurrentBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->GetNode()->ActiveInHierarchy());
    int drops = 0;
    for (int attempt = 0; attempt < 20 && box->GetBoxSpot()->PlacedCount() < box->GetBoxSpot()->NeededAmount(); ++attempt) {
        glm::vec2 from;
        Item* item = nullptr;
        Item* onTop = nullptr;
        if (!w.PressPoint(w.WantedKind(*box), from, item, onTop)) {
            // Every item of the kind is covered: lift the one on top aside, onto a free corner of the tray.
            ASSERT_NE(onTop, nullptr) << "no item of the wanted kind can be reached";
            const glm::vec3 corner = level->GetItemSpawner()->GetNode()->Position() * glm::vec3(1.f, 0.f, 1.f) +
                                     glm::vec3(attempt % 2 ? 1.8f : -1.8f, 0.2f, 1.2f);
            w.Drag(ItemBoxWorld::Screen(onTop->GetNode()->Position()), ItemBoxWorld::Screen(corner));
            w.runtime.RunFrames(40);
            continue;
        }
        w.Drag(from, ItemBoxWorld::Screen(box->GetBoxSpot()->GetNode()->Position()));
        EXPECT_EQ(item->GetNode()->Parent(), box->GetBoxSpot()->GetNode()) << "the drop put the item into the box";
        ++drops;
        w.runtime.RunFrames(20);
    }
    EXPECT_EQ(drops, box->GetBoxSpot()->NeededAmount());
    EXPECT_EQ(w.completed, 0);
    // The one box needed is full: no further box comes.
    EXPECT_EQ(level->GetBoxHandler()->CurrentBox(), nullptr);
    w.runtime.RunFrames(60 * 2 + 10);  // the win is declared two seconds after the last box
    EXPECT_EQ(w.completed, 1);
    EXPECT_EQ(w.failed, 0);
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", 1), 2);
    auto* win = SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::Popup_LevelWin>();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->GetNode()->ActiveSelf());
}

// The timed level left alone: the countdown runs out and the level is lost one second later.
TEST(ItemBoxLevelPlayTest, TheTimedLevelIsLostWhenItsTimeRunsOut) {
    ItemBoxWorld w(4);
    ItemBoxMatchingLevel* level = w.Level();
    ASSERT_NE(level, nullptr);
    ASSERT_GT(level->PlayingTime(), 0.f);
    EXPECT_EQ(level->NeededBoxAmount(), 5);
    EXPECT_EQ(level->Configs().size(), 5u);
    w.Start();
    const int frames = static_cast<int>(level->PlayingTime() * 60.f);
    w.runtime.RunFrames(frames - 150 - 30);
    EXPECT_EQ(w.failed, 0);
    w.runtime.RunFrames(30 + 60 + 10);  // time out, then the one-second delay
    EXPECT_EQ(w.failed, 1);
    EXPECT_EQ(w.completed, 0);
    EXPECT_EQ(level->GetBoxHandler()->CurrentBox()->GetBoxSpot()->PlacedCount(), 0);
    auto* fail = SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::Popup_LevelFailed>();
    ASSERT_NE(fail, nullptr);
    EXPECT_TRUE(fail->GetNode()->ActiveSelf());
    ASSERT_NE(fail->Reason(), nullptr);
    EXPECT_EQ(fail->Reason()->GetText(), "Time's up!") << "the popup says why";
    EXPECT_TRUE(fail->Reason()->GetNode()->ActiveInHierarchy());
    ASSERT_NE(fail->Progress(), nullptr);
    EXPECT_EQ(fail->Progress()->GetText(), "0/5 boxes") << "and how far play got";
    EXPECT_TRUE(fail->Progress()->GetNode()->ActiveInHierarchy());
}

// A level reset before anyone pressed play: its items and its box were never shown, yet their
// holders go back to the pools, and the next load takes the same holders again.
TEST(ItemBoxLevelPlayTest, ALevelLeftBeforeItStartedGivesItsHoldersBack) {
    ItemBoxWorld w(1);
    ItemBoxMatchingLevel* level = w.Level();
    ASSERT_NE(level, nullptr);
    auto* items = GameplayLogic::Matching::MatchingEntityPool::Instance();
    auto* receivers = GameplayLogic::Matching::ReceiverPool::Instance();
    const std::size_t itemHolders = items->GetNode()->ChildCount();
    const std::size_t boxHolders = receivers->GetNode()->ChildCount();
    ASSERT_GE(itemHolders, level->GetItemSpawner()->Items().size());
    const std::size_t storedItems = items->StoredPoolables().size();
    const std::size_t storedBoxes = receivers->StoredPoolables().size();

    SDK::GameManager::onGameReset.Invoke();
    EXPECT_EQ(items->StoredPoolables().size(), storedItems + level->GetItemSpawner()->Items().size());
    EXPECT_EQ(receivers->StoredPoolables().size(), storedBoxes + 1);
    SDK::GameManager::onLevelLoaded.Invoke(1);
    EXPECT_EQ(items->GetNode()->ChildCount(), itemHolders);
    EXPECT_EQ(receivers->GetNode()->ChildCount(), boxHolders);
    w.Start();
    EXPECT_EQ(level->GetItemSpawner()->Items().size(), 6u);
    for (const auto& handle : level->GetItemSpawner()->Items()) EXPECT_TRUE(handle->GetNode()->ActiveInHierarchy());
    ASSERT_NE(level->GetBoxHandler()->CurrentBox(), nullptr);
    EXPECT_TRUE(level->GetBoxHandler()->CurrentBox()->GetNode()->ActiveInHierarchy());
}

}  // namespace
