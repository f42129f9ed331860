#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/levels/item_box/BoxHandler.h"
#include "game/levels/item_box/PusherHandler.h"
#include "tests/game/levels/item_box/ItemBoxTestWorld.h"

namespace {

using tt_test::ItemBoxTestWorld;
using GameplayLogic::Matching::ItemBoxMatching::BoxHandler;
using GameplayLogic::Matching::ItemBoxMatching::PusherHandler;
using Box = ItemBoxTestWorld::Box;

struct PusherWorld : ItemBoxTestWorld {
    PusherHandler* pushers = nullptr;
    Box* oldBox = nullptr;
    Box* newBox = nullptr;
    glm::vec3 taking{0.f}, out{0.f}, rest{0.f};

    PusherWorld() {
        engine::ContentReport report;
        engine::Node* handler = engine::SceneLoader::Instantiate("prefabs/item_box/BoxHandler.json", Scene(), nullptr, report);
        EXPECT_TRUE(report.Empty());
        handler->SetPosition({0.f, 0.f, -2.f});
        handler->SetActive(true);
        pushers = handler->GetComponentInChildren<PusherHandler>();
        taking = pushers->TakingBoxPoint()->Position();
        out = pushers->OutPoint()->Position();
        rest = pushers->PusherInitialPosition();
        oldBox = MakeBox(3, taking);
        // The next box waits inactive until the second pusher brings it.
        newBox = MakeBox(3, taking);
        newBox->GetNode()->SetActive(false);
    }
};

// The exchange of a full box for an empty one, step by step from the moment the old box was full.
TEST(ItemBoxPusherTest, TheExchangeRunsItsTimeline) {
    PusherWorld w;
    ASSERT_NE(w.pushers, nullptr);
    engine::Node* first = w.pushers->FirstPusher();
    engine::Node* second = w.pushers->SecondPusher();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_NEAR(glm::distance(first->Position(), w.rest), 0.f, 1e-4f);
    EXPECT_GT(glm::distance(w.rest, w.taking), 1.f);
    int oldHidden = 0;
    w.oldBox->onHidden.Add([&] { ++oldHidden; });

    w.pushers->MoveBoxes(w.oldBox, w.newBox);
    w.Seconds(1.45f);
    EXPECT_FALSE(first->ActiveSelf());  // the old box is still closing
    w.Seconds(0.1f);                   // t = 1.55: the first pusher sets off towards the box
    EXPECT_TRUE(first->ActiveSelf());
    w.Seconds(0.5f);                   // t = 2.05: it has the box and pushes it out
    EXPECT_EQ(w.oldBox->GetNode()->Parent(), first);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_GT(first->Position().x, w.taking.x);
    w.Seconds(0.25f);                  // t = 2.3: the second pusher brings the new box
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_TRUE(w.newBox->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(w.newBox->GetNode()->Parent(), second);
    EXPECT_EQ(oldHidden, 0);
    w.Seconds(1.f);                    // t = 3.3: both arrived
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_NEAR(glm::distance(first->Position(), w.rest), 0.f, 1e-4f);
    EXPECT_TRUE(w.oldBox->IsHidden());
    EXPECT_EQ(oldHidden, 1);
    EXPECT_EQ(w.newBox->GetNode()->Parent(), nullptr);
    EXPECT_NEAR(glm::distance(w.newBox->GetNode()->Position(), w.taking), 0.f, 1e-3f);
    EXPECT_TRUE(second->ActiveSelf());
    w.Seconds(1.05f);                  // the second pusher went back to rest
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_NEAR(glm::distance(second->Position(), w.rest), 0.f, 1e-3f);
    EXPECT_FALSE(w.newBox->IsHidden());
}

// The new box takes items while it rides in on the second pusher.
TEST(ItemBoxPusherTest, TheNewBoxTakesItemsWhileItIsBroughtIn) {
    PusherWorld w;
    auto* item = w.MakeItem("Banana", {2.f, 0.5f, 2.f});
    w.pushers->MoveBoxes(w.oldBox, w.newBox);
    w.Seconds(2.6f);
    ASSERT_EQ(w.newBox->GetNode()->Parent(), w.pushers->SecondPusher());
    w.DropIntoBox(item, w.newBox);
    EXPECT_TRUE(w.InBox(item, w.newBox));
    w.Seconds(1.f);
    // It rode along to the taking point, inside the box.
    glm::vec3 local = w.newBox->GetNode()->InverseTransformPoint(item->GetNode()->Position());
    EXPECT_LT(std::abs(local.x), 1.f);
    EXPECT_GT(local.y, -0.1f);
}

// Disabling the handler mid-exchange stops every step; the boxes stay where they were.
TEST(ItemBoxPusherTest, DisablingMidExchangeStopsIt) {
    PusherWorld w;
    w.pushers->MoveBoxes(w.oldBox, w.newBox);
    w.Seconds(1.7f);
    engine::Node* first = w.pushers->FirstPusher();
    ASSERT_TRUE(first->ActiveSelf());
    w.pushers->GetNode()->SetActive(false);
    const glm::vec3 stopped = first->Position();
    w.Seconds(3.f);
    EXPECT_NEAR(glm::distance(first->Position(), stopped), 0.f, 1e-5f);
    EXPECT_FALSE(w.newBox->GetNode()->ActiveInHierarchy());
    EXPECT_FALSE(w.oldBox->IsHidden());
}

}  // namespace
