/*
 * Drops entities on receivers and checks what happens to both sides. The first entity sets the
 * kind a receiver compares later ones with. A match takes a spot and counts towards fullness,
 * while a mismatch takes a spot too but is thrown back after a wait. A drop that finds no room, or
 * is of another type, leaves the receiver as it was. The last tests cover hiding, the game reset
 * and node layers, and waits pass by calling seconds on the test world.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "tests/game/matching/MatchingTestWorld.h"

namespace {

using GameplayLogic::Matching::MatchingEntityBase;
using GameplayLogic::Matching::Spot;
using tt_test::MatchItem;
using tt_test::MatchKind;

struct ReceiverTest : ::testing::Test {
    tt_test::MatchingWorld w;
    // The tests tell the two kinds apart by address, as the comparisons with &red and &blue show.
    MatchKind red, blue;
};

TEST_F(ReceiverTest, FirstEntityTeachesTheKindAndIsAlwaysRight) {
    // The argument is the number of spots.
    auto* r = w.receiver(3);
    EXPECT_EQ(r->MatchingConfig(), nullptr);
    MatchItem* a = w.item(&blue);
    r->Receive(a);
    EXPECT_EQ(r->MatchingConfig(), &blue);
    EXPECT_EQ(r->firstEntries, 1);
    EXPECT_EQ(r->correct, 1);
    // Each release adds one flag: true when the entity was given a spot, false when it was sent
    // back.
    EXPECT_EQ(a->releases, std::vector<bool>{true});
    // Seated at the first spot's origin.
    EXPECT_EQ(a->GetNode()->Parent(), r->Spots()[0]->GetNode());
    EXPECT_EQ(a->GetNode()->LocalPosition(), glm::vec3(0.f));

    MatchItem* b = w.item(&blue);
    r->Receive(b);
    EXPECT_EQ(r->firstEntries, 1);
    EXPECT_EQ(b->GetNode()->Parent(), r->Spots()[1]->GetNode());
    EXPECT_EQ(r->fullActs, 0);
}

TEST_F(ReceiverTest, OneSpotReceiverIsFullOnFirstEntryAndRaisesFullBeforeItsOwnAct) {
    auto* r = w.receiver(1);
    r->Receive(w.item(&red));
    EXPECT_EQ(r->fullEvents, 1);
    EXPECT_EQ(r->fullActs, 1);
    EXPECT_TRUE(r->fullRaisedBeforeAct);
    // The entry that fills the receiver runs the full act in place of the correct one. With three
    // spots the same first drop counts as correct.
    EXPECT_EQ(r->correct, 0);
}

TEST_F(ReceiverTest, WrongEntityIsPlacedThenThrownBackAfterOneUnscaledSecond) {
    auto* r = w.receiver(3);
    r->Receive(w.item(&red));
    MatchItem* wrong = w.item(&blue);
    r->Receive(wrong);
    // A wrong entity is released just like a right one. The throw-back is a separate, later step.
    EXPECT_EQ(wrong->releases, std::vector<bool>{true});
    EXPECT_EQ(wrong->GetNode()->Parent(), r->Spots()[1]->GetNode());
    EXPECT_TRUE(r->Spots()[1]->IsTaken());

    // The wait ignores the time scale: a paused game still throws back.
    engine::Time::SetTimeScale(0.f);
    // 0.9 seconds is still inside the wait; the next 0.2 brings the total to 1.1, past one second.
    w.seconds(0.9f);
    EXPECT_EQ(wrong->throwBacks, 0);
    w.seconds(0.2f);
    // The time scale is global, so it is restored before the remaining checks and does not carry
    // over into other tests.
    engine::Time::SetTimeScale(1.f);
    EXPECT_EQ(wrong->throwBacks, 1);
    EXPECT_FALSE(r->Spots()[1]->IsTaken());
    EXPECT_EQ(r->MatchingConfig(), &red);
}

TEST_F(ReceiverTest, DisablingTheSpotDuringTheWaitCancelsTheThrowBack) {
    auto* r = w.receiver(2);
    r->Receive(w.item(&red));
    MatchItem* wrong = w.item(&blue);
    r->Receive(wrong);
    // The wait depends on the spot staying enabled, so 1.5 seconds pass without a throw-back.
    r->Spots()[1]->SetEnabled(false);
    w.seconds(1.5f);
    EXPECT_EQ(wrong->throwBacks, 0);
}

TEST_F(ReceiverTest, DropOnTakenSpotsSendsTheEntityBackWithoutChangingTheReceiver) {
    // Spots taken right and wrong alike leave no room.
    auto* r = w.receiver(2);
    r->Receive(w.item(&red));
    r->Receive(w.item(&blue));
    MatchItem* late = w.item(&red);
    // No time has passed since the wrong blue was seated, so it still holds the second spot and
    // the red finds no room, although its kind is right.
    r->Receive(late);
    EXPECT_EQ(late->releases, std::vector<bool>{false});
    EXPECT_NE(late->GetNode()->Parent(), r->Spots()[0]->GetNode());
    EXPECT_NE(late->GetNode()->Parent(), r->Spots()[1]->GetNode());
    EXPECT_EQ(r->fullActs, 0);
    EXPECT_EQ(r->MatchingConfig(), &red);
}

TEST_F(ReceiverTest, FullnessCountsRightEntitiesOnly) {
    // right, wrong: every spot is taken, yet the receiver is not full; after the wrong one leaves,
    // the next right one fills it.
    auto* r = w.receiver(2);
    r->Receive(w.item(&red));
    MatchItem* wrong = w.item(&blue);
    r->Receive(wrong);
    // Both spots are taken but one right entity out of two is not full. Once the blue has left,
    // the second red makes it two out of two.
    EXPECT_EQ(r->fullEvents, 0);
    w.seconds(1.1f);
    ASSERT_EQ(wrong->throwBacks, 1);
    r->Receive(w.item(&red));
    EXPECT_EQ(r->fullEvents, 1);
    EXPECT_EQ(r->fullActs, 1);
}

TEST_F(ReceiverTest, DraggableOfAnotherTypeIsIgnored) {
    auto* r = w.receiver(2);
    auto* other = w.item<tt_test::OtherItem>(&red);
    r->Receive(other);
    // A null drop is ignored in the same way as one of a foreign type.
    r->Receive(nullptr);
    EXPECT_EQ(other->releases, 0);
    EXPECT_EQ(r->MatchingConfig(), nullptr);
    EXPECT_FALSE(r->Spots()[0]->IsTaken());
}

TEST_F(ReceiverTest, HidingAReceiverHidesEveryPlacedEntityFirstEachOnce) {
    auto* r = w.receiver(3);
    MatchItem* a = w.item(&red);
    MatchItem* b = w.item(&red);
    r->Receive(a);
    r->Receive(b);
    std::vector<std::string> order;
    // Listeners that leave on their first call, as holders do, hear each hide once.
    engine::EventToken ta = 0, tb = 0, tr = 0;
    // Each listener removes itself by a token captured by reference, since the token gets its
    // value only when Add returns. A listener that stayed would hear the same hide twice.
    ta = a->onHidden.Add([&] { order.push_back("a"); a->onHidden.Remove(ta); });
    tb = b->onHidden.Add([&] { order.push_back("b"); b->onHidden.Remove(tb); });
    tr = r->onHidden.Add([&] { order.push_back("receiver"); r->onHidden.Remove(tr); });
    r->Hide();
    // Placed entities go first, in the order of their spots, and the receiver goes last.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "receiver"}));
    EXPECT_TRUE(a->IsHidden());
    EXPECT_TRUE(b->IsHidden());
    EXPECT_TRUE(r->IsHidden());
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    EXPECT_FALSE(r->GetNode()->ActiveSelf());
}

TEST_F(ReceiverTest, HideRaisesTwiceForAListenerThatStaysAndDeactivationByParentOnce) {
    MatchItem* a = w.item(&red);
    int heard = 0;
    a->onHidden.Add([&] { ++heard; });
    a->Hide();
    EXPECT_EQ(heard, 2);
    // Hiding what is already hidden raises nothing more, so the count stays at two.
    a->Hide();
    EXPECT_EQ(heard, 2);

    MatchItem* b = w.item(&red);
    int heardB = 0;
    b->onHidden.Add([&] { ++heardB; });
    b->GetNode()->Parent()->SetActive(false);
    EXPECT_EQ(heardB, 1);
    EXPECT_TRUE(b->IsHidden());
}

TEST_F(ReceiverTest, GameResetHidesEnabledEntitiesAndReceiversAndShowBringsTheHolderBack) {
    auto* r = w.receiver(2);
    MatchItem* a = w.item(&red);
    MatchItem* loose = w.item(&blue);
    r->Receive(a);
    // One static event reaches the receiver, the entity seated in it and the one that was never
    // placed.
    SDK::GameManager::onGameReset.Invoke();
    EXPECT_TRUE(r->IsHidden());
    EXPECT_TRUE(a->IsHidden());
    EXPECT_TRUE(loose->IsHidden());

    // With the parent off, Show has to switch the parent on as well, or the entity would stay
    // inactive in the hierarchy.
    loose->GetNode()->Parent()->SetActive(false);
    loose->Show();
    EXPECT_TRUE(loose->GetNode()->ActiveInHierarchy());
    EXPECT_FALSE(loose->IsHidden());
}

TEST_F(ReceiverTest, EntitiesAreInteractableInPlayOnTheOverlayWhenGrabbed) {
    MatchItem* a = w.item(&red);
    EXPECT_EQ(a->GetNode()->Layer(), 3);
    a->Grab();
    EXPECT_EQ(a->GetNode()->Layer(), 5);
    a->SetPosition({1.f, 2.f, 3.f});
    EXPECT_EQ(a->GetNode()->Position(), glm::vec3(1.f, 2.f, 3.f));
}

}  // namespace
