/*
 * Checks how a character's clothes change by hand and when the outfit counts as correct, on the
 * real main scene and character pool. Drag tests run from a body part through the carried copy to
 * the receiving body part, then look at the slots' pieces and meshes. Outfit tests skip the drag
 * and write pieces straight into the slots, so each combination is exact. Most of them build on a
 * stage whose level has already started; the test about counting before the start builds its own
 * world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "game/levels/cloth/Dummy.h"
#include "game/levels/cloth/ShoeEntity.h"
#include "tests/game/levels/cloth/ClothTestWorld.h"

namespace {

using namespace GameplayLogic::Matching::ClothMatching;
using tt_test::ClothTestWorld;

// Two women of the shipped pool standing in the two-character level, level started.
struct TwoOnStage : ClothTestWorld {
    ClothMatchingLevel* level = nullptr;
    CharacterDressingHandler* a = nullptr;
    CharacterDressingHandler* b = nullptr;
    // The order matters: Load leaves the level inactive, Show activates it and deals the clothes,
    // and only then are there dressing handlers to fetch. Start runs last, so in every test using
    // this stage a change of clothes already counts. The at() calls throw if fewer than two
    // characters were dealt.
    TwoOnStage() {
        level = Load("levels/cloth/ClothLevel01.json");
        Show(level);
        Start();
        a = level->GetClothRandomizer()->DressingHandlers().at(0);
        b = level->GetClothRandomizer()->DressingHandlers().at(1);
    }
};

// Outfits made by hand (hat, shirt, pants, shoes; the hat left out on request), every piece naming its
// outfit as the correct one. The pieces and the outfits live as long as this.
struct HandMadeOutfits {
    // Held through unique_ptr so that a piece or outfit keeps its address when these vectors grow;
    // slots, outfits and test tables all refer to them by raw pointer.
    std::vector<std::unique_ptr<ClothEntityConfig>> pieces;
    std::vector<std::unique_ptr<OutfitConfig>> outfits;

    // Returns a pointer owned by this struct. With a hat the outfit gets four pieces, without one
    // three: shirt, pants and shoes.
    const OutfitConfig* Make(bool withHat) {
        auto outfit = std::make_unique<OutfitConfig>();
        std::vector<const ClothEntityConfig*> clothes;
        for (eClothType type : {eClothType::Hat, eClothType::Shirt, eClothType::Pants, eClothType::Shoes}) {
            if (type == eClothType::Hat && !withHat) continue;
            auto piece = std::make_unique<ClothEntityConfig>();
            piece->ClothType = type;
            // The back pointer is taken before the outfit moves into its vector. It stays valid
            // because moving a unique_ptr does not move the object it owns.
            piece->CorrectConfig = outfit.get();
            clothes.push_back(piece.get());
            pieces.push_back(std::move(piece));
        }
        outfit->SetClothes(clothes);
        outfits.push_back(std::move(outfit));
        return outfits.back().get();
    }
    // The outfit's piece of kind `type`; null for no outfit or an outfit without that kind.
    static const ClothEntityConfig* PieceOf(const OutfitConfig* outfit, eClothType type) {
        // Lets the case tables write null for an empty slot: a null outfit gives a null piece, and
        // Set(nullptr) empties the slot.
        if (!outfit) return nullptr;
        for (auto* p : outfit->Clothes())
            if (p->ClothType == type) return p;
        return nullptr;
    }
};

TEST(ClothDressingTest, DroppingAShirtOnAnotherShirtSwapsThemDraggedOwnerFirst) {
    TwoOnStage w;
    ClothEntity* shirtA = ClothTestWorld::Slot(w.a, eClothType::Shirt);
    ClothEntity* shirtB = ClothTestWorld::Slot(w.b, eClothType::Shirt);
    const ClothEntityConfig* pieceA = shirtA->Cloth;
    const ClothEntityConfig* pieceB = shirtB->Cloth;
    ASSERT_NE(pieceA, pieceB);
    // Both listeners write to one list, so the order of changes across the two characters can be
    // checked and not just their number.
    std::vector<std::string> order;
    shirtA->onChangedCloth.Add([&] { order.push_back("a"); });
    shirtB->onChangedCloth.Add([&] { order.push_back("b"); });

    BodyPart* from = ClothTestWorld::Parts(w.a, eClothType::Shirt).at(0);
    // Grab and Receive are called separately here, not through Drop, so that the state in between
    // can be checked: copy visible, owner's mesh gone.
    from->Grab();
    Dummy* dummy = CharacterPool::Instance()->GetDummy();
    ASSERT_TRUE(from->HasDummy());
    EXPECT_TRUE(dummy->GetNode()->ActiveSelf());
    EXPECT_EQ(shirtA->MeshRenderer()->SharedMesh(), nullptr) << "the owner's shirt is off while its copy is carried";
    ClothTestWorld::Parts(w.b, eClothType::Shirt).at(0)->Receive(from);

    EXPECT_EQ(shirtA->Cloth, pieceB);
    EXPECT_EQ(shirtB->Cloth, pieceA);
    // The swap changes the dragged owner first; letting the copy go then shows its new shirt.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_FALSE(from->HasDummy());
    EXPECT_FALSE(dummy->GetNode()->ActiveSelf());
    EXPECT_EQ(shirtA->MeshRenderer()->SharedMesh(), pieceB->Mesh) << "the owner wears its new shirt again";
}

// Drops that must change nothing: the piece goes home to its owner.
TEST(ClothDressingTest, DropsOnTheWrongKindTheOwnFootOrALockedCharacterChangeNothing) {
    struct Case {
        const char* what;
        eClothType dragged;
        bool ontoSameCharacter;
        eClothType onto;
        bool lockTarget;
    };
    // The three cases differ in what should refuse the drop: a different kind of clothing, the
    // same owner, and a target whose slots are locked.
    const Case cases[] = {
        {"shirt on pants", eClothType::Shirt, false, eClothType::Pants, false},
        {"shoe on the other foot of the same character", eClothType::Shoes, true, eClothType::Shoes, false},
        {"shirt on a correctly dressed character", eClothType::Shirt, false, eClothType::Shirt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that slots locked or clothes moved in one case cannot
        // influence the next.
        TwoOnStage w;
        CharacterDressingHandler* target = c.ontoSameCharacter ? w.a : w.b;
        // Locks the slots directly, which gives the state of a correctly dressed character without
        // having to dress it.
        if (c.lockTarget)
            for (auto& slot : target->ClothEntities()) slot->ForbidToChange();
        // Taken in the same order as the later list, character a before b and slot by slot, so
        // comparing the two vectors also catches pieces that merely traded places.
        std::vector<const ClothEntityConfig*> before;
        for (auto* h : {w.a, w.b})
            for (auto& slot : h->ClothEntities()) before.push_back(slot->Cloth);
        auto draggedParts = ClothTestWorld::Parts(w.a, c.dragged);
        auto targetParts = ClothTestWorld::Parts(target, c.onto);
        BodyPart* from = draggedParts.at(0);
        // On the same character the first shoe part is the one dragged, so the second is the
        // target; using at(0) again would drop the part onto itself.
        BodyPart* onto = c.ontoSameCharacter ? targetParts.at(1) : targetParts.at(0);
        ClothTestWorld::Drop(from, onto);
        std::vector<const ClothEntityConfig*> after;
        for (auto* h : {w.a, w.b})
            for (auto& slot : h->ClothEntities()) after.push_back(slot->Cloth);
        EXPECT_EQ(before, after);
        ClothEntity* home = ClothTestWorld::Slot(w.a, c.dragged);
        EXPECT_EQ(home->MeshRenderer()->SharedMesh(), home->Cloth->Mesh) << "the piece is shown on its owner again";
        EXPECT_FALSE(CharacterPool::Instance()->GetDummy()->GetNode()->ActiveSelf());
    }
}

TEST(ClothDressingTest, TouchingAnEmptyHatShowsNoCopy) {
    TwoOnStage w;
    ClothEntity* hat = ClothTestWorld::Slot(w.a, eClothType::Hat);
    // Emptied by hand, so the test does not depend on whether the deal gave this character a hat.
    hat->Set(nullptr);
    BodyPart* part = ClothTestWorld::Parts(w.a, eClothType::Hat).at(0);
    part->Grab();
    EXPECT_FALSE(part->HasDummy());
    EXPECT_FALSE(CharacterPool::Instance()->GetDummy()->GetNode()->ActiveSelf());
}

// A piece hides the first HidingParts body pieces of its slot and taking it off shows them.
TEST(ClothDressingTest, APieceHidesItsBodyPiecesAndShoesOffShowTheFoot) {
    TwoOnStage w;
    ClothEntity* hat = ClothTestWorld::Slot(w.a, eClothType::Hat);
    ASSERT_FALSE(hat->Body().empty());
    engine::Node* hair = hat->Body()[0].Get();
    ClothEntityConfig twoParts;
    twoParts.ClothType = eClothType::Hat;
    twoParts.HidingParts = 2;
    // Borrows the mesh of the dealt hat, so the made-up piece has something to show. The assertion
    // below stops the test if the slot was dealt no hat.
    twoParts.Mesh = hat->Cloth ? hat->Cloth->Mesh : nullptr;
    ASSERT_NE(twoParts.Mesh, nullptr);
    hat->Set(&twoParts);
    EXPECT_FALSE(hair->ActiveSelf()) << "a hat hides the hair";
    hat->Hide();
    EXPECT_TRUE(hair->ActiveSelf());
    // The slot must let go of twoParts before the function ends: it is a local declared after the
    // world, so it is destroyed first and the slot would be left pointing at a dead object.
    hat->Set(nullptr);

    auto* shoes = dynamic_cast<ShoeEntity*>(ClothTestWorld::Slot(w.a, eClothType::Shoes));
    ASSERT_NE(shoes, nullptr);
    engine::Node* foot = w.a->GetNode()->Find("Body/FOOT");
    ASSERT_NE(foot, nullptr);
    shoes->Show();
    // Switched off by hand, so that finding the foot active afterwards can only be the work of
    // Hide.
    foot->SetActive(false);
    shoes->Hide();
    EXPECT_TRUE(foot->ActiveSelf());
    EXPECT_EQ(shoes->MeshRenderer()->SharedMesh(), nullptr);
    ASSERT_NE(shoes->Cloth, nullptr) << "Hide keeps the piece for Show";
}

// The outfit check on hand-made outfits: one with a hat and one without.
TEST(ClothDressingTest, TheOutfitCheckComparesNeighboursAndTheEmptyHat) {
    TwoOnStage w;
    HandMadeOutfits made;
    const OutfitConfig* hatted = made.Make(true);
    const OutfitConfig* bare = made.Make(false);
    struct Case {
        const char* what;
        const OutfitConfig* hat;  // null: empty hat slot
        const OutfitConfig* shirt;
        const OutfitConfig* pants;
        const OutfitConfig* shoes;
        bool correct;
    };
    // Each wrong case breaks one link. Shoes from another outfit differ from the pants beside
    // them, and a stranger's hat differs from the shirt. With the hat slot empty and the rest all
    // hatted, the worn pieces agree, yet the outfit has a hat that is missing.
    const Case cases[] = {
        {"all of one outfit", hatted, hatted, hatted, hatted, true},
        {"no hat, outfit without a hat", nullptr, bare, bare, bare, true},
        {"no hat, outfit with a hat", nullptr, hatted, hatted, hatted, false},
        {"shoes of another outfit", hatted, hatted, hatted, bare, false},
        {"a stranger's hat", hatted, bare, bare, bare, false},
        {"pants of another outfit", nullptr, bare, hatted, bare, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four slots are written in every case because the world is shared between them; a
        // slot left out would still hold the previous case's piece.
        ClothTestWorld::Slot(w.a, eClothType::Hat)->Set(HandMadeOutfits::PieceOf(c.hat, eClothType::Hat));
        ClothTestWorld::Slot(w.a, eClothType::Shirt)->Set(HandMadeOutfits::PieceOf(c.shirt, eClothType::Shirt));
        ClothTestWorld::Slot(w.a, eClothType::Pants)->Set(HandMadeOutfits::PieceOf(c.pants, eClothType::Pants));
        ClothTestWorld::Slot(w.a, eClothType::Shoes)->Set(HandMadeOutfits::PieceOf(c.shoes, eClothType::Shoes));
        EXPECT_EQ(w.a->IsCorrectOutfit(), c.correct);
    }
}

// Excluded kinds drop out of the check: the slots on either side of an excluded kind are
// compared with each other, wherever in the slot order the excluded kind stands.
TEST(ClothDressingTest, TheOutfitCheckSkipsExcludedKindsAndComparesTheSlotsAroundThem) {
    TwoOnStage w;
    HandMadeOutfits made;
    const OutfitConfig* A = made.Make(true);
    const OutfitConfig* B = made.Make(true);
    struct Case {
        const char* what;
        std::vector<eClothType> excluded;
        const OutfitConfig* hat;  // null: empty slot
        const OutfitConfig* shirt;
        const OutfitConfig* pants;
        const OutfitConfig* shoes;
        bool correct;
    };
    using T = eClothType;
    // The first case shows why skipping is not enough: with hat A, shirt A, pants B, shoes B and
    // pants excluded, dropping both comparisons that involve pants would leave only hat against
    // shirt, and the outfit would pass. Shirt must be compared with shoes, A against B, which
    // fails. Accessory is excluded throughout because the hand-made outfits have no such piece.
    const Case cases[] = {
        {"pants excluded, shirt and shoes differ", {T::Accessory, T::Pants}, A, A, B, B, false},
        {"pants excluded, the rest of one outfit", {T::Accessory, T::Pants}, A, A, B, A, true},
        {"shirt excluded, hat and pants differ", {T::Accessory, T::Shirt}, B, A, A, A, false},
        {"shirt excluded, the rest of one outfit", {T::Accessory, T::Shirt}, A, B, A, A, true},
        {"shirt excluded, no hat for an outfit with one", {T::Accessory, T::Shirt}, nullptr, A, A, A, false},
        {"pants and shirt excluded, hat and shoes differ", {T::Accessory, T::Shirt, T::Pants}, A, A, A, B, false},
        {"only the last kind excluded, shoes differ", {T::Accessory}, A, A, A, B, false},
        {"nothing excluded, one outfit", {T::Accessory}, A, A, A, A, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the slots change, since the level has started and a change of clothes can
        // itself trigger the outfit check.
        w.level->GetClothRandomizer()->SetExcludedClothes(c.excluded);
        ClothTestWorld::Slot(w.a, T::Hat)->Set(HandMadeOutfits::PieceOf(c.hat, T::Hat));
        ClothTestWorld::Slot(w.a, T::Shirt)->Set(HandMadeOutfits::PieceOf(c.shirt, T::Shirt));
        ClothTestWorld::Slot(w.a, T::Pants)->Set(HandMadeOutfits::PieceOf(c.pants, T::Pants));
        ClothTestWorld::Slot(w.a, T::Shoes)->Set(HandMadeOutfits::PieceOf(c.shoes, T::Shoes));
        ClothTestWorld::Slot(w.a, T::Accessory)->Set(nullptr);
        EXPECT_EQ(w.a->IsCorrectOutfit(), c.correct);
    }
}

// The pieces the level puts on count only once it has started; from then on the character
// locks at the change that dresses it correctly.
TEST(ClothDressingTest, OnlyChangesAfterTheStartCountAndACorrectCharacterLocks) {
    // Uses the plain world because TwoOnStage starts the level in its constructor, and this test
    // needs the time before the start.
    ClothTestWorld w;
    ClothMatchingLevel* level = w.Load("levels/cloth/ClothLevel01.json");
    w.Show(level);
    CharacterDressingHandler* a = level->GetClothRandomizer()->DressingHandlers().at(0);
    int correct = 0;
    a->onCorrectOutfit.Add([&] { ++correct; });
    // Takes the outfit that the dealt shirt belongs to, so the target is one of the level's own
    // outfits.
    const OutfitConfig* target = ClothTestWorld::OutfitOf(ClothTestWorld::Slot(a, eClothType::Shirt));
    ASSERT_NE(target, nullptr);
    // Writes the pieces one at a time, so the outfit may only become complete partway through. The
    // character needs a slot for every kind in the outfit, as Slot returns null otherwise.
    auto dressIn = [&](const OutfitConfig* outfit) {
        for (auto* piece : outfit->Clothes()) ClothTestWorld::Slot(a, piece->ClothType)->Set(piece);
    };
    dressIn(target);
    EXPECT_EQ(correct, 0) << "before the start nothing is counted";
    w.Start();
    // Breaks the outfit that was completed before the start, so the next dressing is a real change
    // from wrong to right. Taking the shoes off is itself a change after the start, but leaves a
    // wrong outfit and reports nothing.
    ClothTestWorld::Slot(a, eClothType::Shoes)->Set(nullptr);
    EXPECT_EQ(correct, 0);
    dressIn(target);
    EXPECT_EQ(correct, 1);
    for (auto& slot : a->ClothEntities()) EXPECT_FALSE(slot->CanGrab);
    // Puts the same pieces on again: the outfit is still correct after each Set, so a count that
    // stays at 1 shows that the report is not repeated.
    dressIn(target);
    EXPECT_EQ(correct, 1) << "a locked character reports once";
}

}  // namespace
