#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/item_box/TopOpener.h"
#include "tests/game/levels/item_box/ItemBoxTestWorld.h"

namespace {

using tt_test::ItemBoxTestWorld;
using Box = ItemBoxTestWorld::Box;
using Item = ItemBoxTestWorld::Item;

constexpr int k_Interactable = 8;

bool lidClosed(Box* box) {
    for (const auto& flap : box->GetTopOpener()->Tops())
        if (std::abs(glm::dot(flap->LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f))) > 0.99f) return false;
    return !box->GetTopOpener()->Tops().empty();
}

// Capacity 3: three right items fill it; the burst is at once, the lid closes a second later,
// and a fourth item is refused and falls from just above where it was let go.
TEST(ItemBoxBoxTest, ThreeRightItemsFillABoxOfThreeAndAFourthIsRefused) {
    ItemBoxTestWorld w;
    Box* box = w.MakeBox(3);
    ASSERT_NE(box, nullptr);
    int fullEvents = 0;
    box->onFull.Add([&] { ++fullEvents; });
    std::vector<Item*> apples;
    for (int i = 0; i < 4; ++i) apples.push_back(w.MakeItem("Apple", {3.f + i, 0.5f, 0.f}));
    w.Seconds(0.5f);

    w.DropIntoBox(apples[0], box);
    w.DropIntoBox(apples[1], box);
    EXPECT_EQ(fullEvents, 0);
    EXPECT_EQ(box->MatchingConfig(), ItemBoxTestWorld::Kind("Apple"));
    w.DropIntoBox(apples[2], box);
    EXPECT_EQ(fullEvents, 1);
    EXPECT_TRUE(box->GetBoxSpot()->IsTaken());
    EXPECT_TRUE(box->FullVFX()->IsPlaying());

    const glm::vec3 letGo = box->GetNode()->Position() + glm::vec3(1.5f, 1.2f, 0.f);
    w.Drop(apples[3], box, letGo);
    EXPECT_FALSE(w.InBox(apples[3], box));
    EXPECT_EQ(apples[3]->GetNode()->Layer(), k_Interactable);
    EXPECT_NEAR(apples[3]->GetNode()->Position().y, letGo.y + Item::k_ReleaseLift, 1e-4f);
    EXPECT_EQ(box->GetBoxSpot()->PlacedCount(), 3);

    w.Seconds(0.9f);
    EXPECT_FALSE(lidClosed(box));
    w.Seconds(0.7f);
    EXPECT_TRUE(lidClosed(box));
    // The content shrank to 0.8 and is on the default layer, out of reach of the finger.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(w.InBox(apples[i], box));
        EXPECT_NEAR(apples[i]->GetNode()->LocalScale().x, 0.8f, 1e-3f);
        EXPECT_EQ(apples[i]->GetNode()->Layer(), 0);
    }
    EXPECT_EQ(fullEvents, 1);
}

// The first item chooses the kind: every item of another kind leaves after its own half second
// (two wrong drops 0.2 s apart leave 0.2 s apart), while the right ones stay.
TEST(ItemBoxBoxTest, WrongItemsAreThrownBackHalfASecondAfterTheirOwnDrop) {
    ItemBoxTestWorld w;
    Box* box = w.MakeBox(3);
    ASSERT_NE(box, nullptr);
    Item* apple = w.MakeItem("Apple", {3.f, 0.5f, 0.f});
    Item* cupA = w.MakeItem("Cup", {-3.f, 0.5f, 1.f});
    Item* cupB = w.MakeItem("Cup", {-3.f, 0.5f, -1.f});
    w.Seconds(1.f);
    const glm::vec3 homeA = cupA->GetNode()->Position();

    w.DropIntoBox(apple, box);
    w.DropIntoBox(cupA, box);
    EXPECT_TRUE(w.InBox(cupA, box));
    EXPECT_EQ(cupA->GetNode()->Layer(), 0);
    w.Seconds(0.2f);
    w.DropIntoBox(cupB, box);
    EXPECT_EQ(box->GetBoxSpot()->PlacedCount(), 3);
    // Three placed, one of them wrong: the box has no room, but it is not full either.
    EXPECT_TRUE(box->GetBoxSpot()->IsTaken());
    EXPECT_FALSE(box->FullVFX()->IsPlaying());

    w.Seconds(0.05f);
    EXPECT_TRUE(box->WrongVFX()->IsPlaying());
    w.Seconds(0.2f);  // 0.45 s after the first cup
    EXPECT_TRUE(w.InBox(cupA, box));
    w.Seconds(0.1f);  // 0.55 s
    EXPECT_FALSE(w.InBox(cupA, box));
    EXPECT_TRUE(w.InBox(cupB, box));
    EXPECT_EQ(box->GetBoxSpot()->PlacedCount(), 2);
    w.Seconds(0.2f);  // 0.55 s after the second cup
    EXPECT_FALSE(w.InBox(cupB, box));
    EXPECT_TRUE(w.InBox(apple, box));
    EXPECT_EQ(box->GetBoxSpot()->PlacedCount(), 1);

    // The first cup flies its arc home, to where it was picked up, and can be taken again.
    w.Seconds(0.8f);
    EXPECT_LT(glm::distance(cupA->GetNode()->Position(), homeA), 0.35f);
    EXPECT_EQ(cupA->GetNode()->Layer(), k_Interactable);
    EXPECT_FALSE(cupA->Rigidbody()->IsKinematic());
}

// A wrong item that waits for its throw-back holds a place: a right item dropped meanwhile is
// refused, and once the wrong one has left the box fills with right items.
TEST(ItemBoxBoxTest, AWaitingWrongItemHoldsItsPlaceUntilItLeaves) {
    ItemBoxTestWorld w;
    Box* box = w.MakeBox(2);
    ASSERT_NE(box, nullptr);
    int fullEvents = 0;
    box->onFull.Add([&] { ++fullEvents; });
    Item* donut = w.MakeItem("Donut", {3.f, 0.5f, 0.f});
    Item* book = w.MakeItem("Book", {-3.f, 0.5f, 0.f});
    Item* donut2 = w.MakeItem("Donut", {3.f, 0.5f, 2.f});
    w.Seconds(0.5f);
    w.DropIntoBox(donut, box);
    w.DropIntoBox(book, box);
    w.DropIntoBox(donut2, box);
    EXPECT_FALSE(w.InBox(donut2, box));
    EXPECT_EQ(fullEvents, 0);
    w.Seconds(0.6f);
    EXPECT_FALSE(w.InBox(book, box));
    w.Seconds(1.f);
    w.DropIntoBox(donut2, box);
    EXPECT_TRUE(w.InBox(donut2, box));
    EXPECT_EQ(fullEvents, 1);
}

// Where a placed item is let go: inside the placing sphere it stays put, outside it is moved
// onto the sphere along the same direction from the centre.
TEST(ItemBoxBoxTest, PlacedItemsAreKeptWithinThePlacingRadius) {
    struct Case {
        glm::vec3 offset;
        bool moved;
    };
    ItemBoxTestWorld w;
    Box* box = w.MakeBox(10, {0.f, 0.f, 0.f});
    ASSERT_NE(box, nullptr);
    auto* spot = box->GetBoxSpot();
    const float radius = spot->PlacingRadius();
    ASSERT_GT(radius, 0.f);
    const glm::vec3 centre = spot->GetNode()->Position();
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, false},
        {{0.f, radius * 0.5f, 0.f}, false},
        {{1.2f, 0.f, 0.f}, true},
        {{0.6f, 0.9f, -0.4f}, true},
        {{0.f, 3.f, 0.f}, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        Item* item = w.MakeItem("Ball", {4.f, 0.5f, static_cast<float>(i++)});
        w.Drop(item, box, centre + c.offset);
        const glm::vec3 placed = item->GetNode()->Position() - centre;
        if (c.moved) {
            EXPECT_NEAR(glm::length(placed), radius, 1e-4f);
            EXPECT_NEAR(glm::dot(glm::normalize(placed), glm::normalize(c.offset)), 1.f, 1e-4f);
        } else {
            EXPECT_NEAR(glm::distance(placed, c.offset), 0.f, 1e-4f);
        }
        EXPECT_TRUE(w.InBox(item, box));
    }
    // Handed back to physics, they drop onto the box's floor and stay inside its walls.
    w.Seconds(2.f);
    for (const auto& handle : spot->PlacedEntities()) {
        glm::vec3 local = box->GetNode()->InverseTransformPoint(handle->GetNode()->Position());
        EXPECT_LT(std::abs(local.x), 1.f);
        EXPECT_LT(std::abs(local.z), 0.8f);
        EXPECT_GT(local.y, 0.f);
        EXPECT_LT(local.y, 1.5f);
    }
}

// Hiding a box hides what it holds, each item once, and the box takes any kind after Init.
TEST(ItemBoxBoxTest, HidingABoxHidesItsItemsAndInitEmptiesIt) {
    ItemBoxTestWorld w;
    Box* box = w.MakeBox(3);
    ASSERT_NE(box, nullptr);
    Item* carrot = w.MakeItem("Carrot", {3.f, 0.5f, 0.f});
    Item* bottle = w.MakeItem("Bottle", {-3.f, 0.5f, 0.f});
    int carrotHidden = 0;
    carrot->onHidden.Add([&] { ++carrotHidden; });
    w.DropIntoBox(carrot, box);
    w.DropIntoBox(bottle, box);
    box->Hide();
    EXPECT_TRUE(carrot->IsHidden());
    EXPECT_TRUE(bottle->IsHidden());
    EXPECT_FALSE(carrot->GetNode()->ActiveSelf());
    EXPECT_GE(carrotHidden, 1);
    EXPECT_EQ(box->GetBoxSpot()->PlacedCount(), 0);
    // The pending throw-back of the bottle died with the box.
    w.Seconds(1.f);
    EXPECT_TRUE(bottle->IsHidden());

    box->Init(3);
    box->Show();
    EXPECT_EQ(box->MatchingConfig(), nullptr);
    EXPECT_FALSE(lidClosed(box));
    Item* cup = w.MakeItem("Cup", {3.f, 0.5f, 2.f});
    w.DropIntoBox(cup, box);
    EXPECT_EQ(box->MatchingConfig(), ItemBoxTestWorld::Kind("Cup"));
}

}  // namespace
