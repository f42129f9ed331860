/*
 * Checks that things matched by colour carry a symbol while the stored "ColourSymbols" setting is
 * on and show none while it is off. One helper gathers the owners of colours from the live scene,
 * a second looks up the symbol of one owner, and a third counts symbols without looking at owners.
 * The scene tests start a world, flip the setting through the storage instance and compare these
 * views, both at once and after some play. Prefs are shared by the whole process, so each test
 * clears them before it begins and again as its last step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/core/StorageManager.h"
#include "game/levels/cloth/BodyPart.h"
#include "game/levels/cloth/ClothEntity.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/DummyEntity.h"
#include "game/levels/cloth/OutfitConfig.h"
#include "game/matching/IColourSymbolProvider.h"
#include "game/matching/MatchingEntityBase.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/presentation/ColourSymbolPainter.h"
#include "game/presentation/SpriteBillboard.h"
#include "tests/game/levels/character_car/CharacterCarSceneWorld.h"

namespace tt_test {
namespace {

using GameplayLogic::ColourSymbolPainter;
using GameplayLogic::SpriteBillboard;
using GameplayLogic::Matching::IColourSymbolProvider;

// The pointers are borrowed from the scene, so a list of owners is good only while those objects
// live; gather a new one after stepping the world. The text serves failure messages only.
struct Owner {
    engine::Node* node;
    const engine::Asset* kind;
    std::string what;
};

// Everything in play whose kind is a colour: entities, receivers that took a colour, worn pieces.
std::vector<Owner> colourMatched(engine::Scene& scene) {
    std::vector<Owner> out;
    // A null kind fails the cast and is dropped before its path is read, so callers need not check
    // it. A kind that provides no symbol is dropped too, as there is nothing to show for it.
    auto add = [&](engine::Node* node, const engine::Asset* kind, const char* what) {
        const auto* provider = dynamic_cast<const IColourSymbolProvider*>(kind);
        if (provider && provider->ColourSymbol()) out.push_back({node, kind, what + (" " + kind->Path())});
    };
    for (auto* e : scene.FindAll<GameplayLogic::Matching::MatchingEntityBase>(false)) add(e->GetNode(), e->ConfigAsset(), "entity");
    for (auto* r : scene.FindAll<GameplayLogic::Matching::MatchingReceiverBase>(false)) add(r->GetNode(), r->KindAsset(), "receiver");
    // A worn piece has its colour from the outfit its cloth belongs to. Pieces without a cloth or
    // without an enabled renderer are left out, so no symbol is demanded for something that is not
    // drawn.
    for (auto* p : scene.FindAll<GameplayLogic::Matching::ClothMatching::ClothEntity>(false))
        if (p->Cloth && p->MeshRenderer() && p->MeshRenderer()->IsActiveAndEnabled())
            add(p->GetNode(), p->Cloth->CorrectConfig, "worn piece");
    return out;
}

bool showsSymbol(const Owner& owner) {
    engine::Node* symbol = ColourSymbolPainter::SymbolNode(owner.node);
    if (!symbol || !symbol->ActiveInHierarchy()) return false;
    const auto* billboard = symbol->GetComponent<SpriteBillboard>();
    // Comparing the sprite with the one its own kind provides makes a wrong symbol fail as well as
    // a missing one. The cast is used unchecked because colourMatched admits only kinds that pass
    // it.
    return billboard && billboard->IsActiveAndEnabled() && !billboard->Picture().Empty() &&
           billboard->GetSprite() == dynamic_cast<const IColourSymbolProvider*>(owner.kind)->ColourSymbol();
}

// Counts by node name over the whole scene and not by owner, so a symbol left behind on something
// that no longer has a colour still counts.
int shownSymbols(engine::Scene& scene) {
    int shown = 0;
    for (const auto& root : scene.Roots())
        for (auto* billboard : root->GetComponentsInChildren<SpriteBillboard>(false))
            if (billboard->GetNode()->Name() == ColourSymbolPainter::k_SymbolNodeName) ++shown;
    return shown;
}

TEST(ColourSymbolsSettingTest, IsOffOnAFreshStoreAndStoredWhenSwitched) {
    engine::Prefs::DeleteAll();
    SDK::Savings::AudioDataBase setting("ColourSymbols", false);
    EXPECT_FALSE(setting.IsOn());
    setting.SetIsOn(true);
    EXPECT_EQ(engine::Prefs::GetInt("ColourSymbols", 0), 1);
    // A second object on the same key has to read the store, and its default is false, so a true
    // here can only come from the value written above.
    EXPECT_TRUE(SDK::Savings::AudioDataBase("ColourSymbols", false).IsOn());
    setting.SetIsOn(false);
    EXPECT_FALSE(SDK::Savings::AudioDataBase("ColourSymbols", false).IsOn());
    engine::Prefs::DeleteAll();
}

// One shipped level of each kind that matches by colour (car-truck, cloth, character-car).
class ColourSymbolsSceneTest : public ::testing::TestWithParam<int> {};

TEST_P(ColourSymbolsSceneTest, SwitchingOnMarksEveryColourMatchedThingAtOnceAndLaterSpawnsToo) {
    engine::Prefs::DeleteAll();
    CharacterCarSceneWorld world(GetParam());
    world.Start();
    engine::Scene& scene = world.Scene();
    SDK::Savings::StorageManager* storage = SDK::Savings::StorageManager::Instance();
    ASSERT_NE(storage, nullptr);
    ASSERT_FALSE(storage->ColourSymbols().IsOn()) << "off by default";
    ASSERT_FALSE(colourMatched(scene).empty()) << "level " << GetParam() << " has nothing matched by colour";
    EXPECT_EQ(shownSymbols(scene), 0) << "no symbol while the setting is off";

    // On: applied in the same frame, before the next step.
    storage->ColourSymbols().SetIsOn(true);
    for (const Owner& owner : colourMatched(scene)) EXPECT_TRUE(showsSymbol(owner)) << owner.what;

    // What comes into play later gets its symbol too.
    world.Seconds(4.f);
    // Gathered anew because four seconds of play may add or remove entities. The check for an
    // empty list keeps the loop below from passing without testing anything.
    const auto later = colourMatched(scene);
    ASSERT_FALSE(later.empty());
    for (const Owner& owner : later) EXPECT_TRUE(showsSymbol(owner)) << owner.what << " after 4 s";

    // Off: every symbol goes at once.
    storage->ColourSymbols().SetIsOn(false);
    EXPECT_EQ(shownSymbols(scene), 0);
    engine::Prefs::DeleteAll();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ColourSymbolsSceneTest, ::testing::Values(5, 8, 10));

// The copy that follows the finger in a cloth level carries the symbol of the piece it shows.
TEST(ColourSymbolsDragTest, TheCarriedCopyOfAPieceShowsItsOutfitsSymbolAndLosesItWhenDropped) {
    using namespace GameplayLogic::Matching::ClothMatching;
    engine::Prefs::DeleteAll();
    CharacterCarSceneWorld world(8);
    world.Start();
    engine::Scene& scene = world.Scene();
    SDK::Savings::StorageManager::Instance()->ColourSymbols().SetIsOn(true);
    BodyPart* part = nullptr;
    // Keeps the first match, although the loop runs to its end. Both the piece and its cloth are
    // needed, since the expected symbol is read through them.
    for (BodyPart* candidate : scene.FindAll<BodyPart>(false))
        if (!part && candidate->ClothEntity && candidate->ClothEntity->Cloth) part = candidate;
    ASSERT_NE(part, nullptr) << "no dressed body part in the cloth level";
    const auto* outfit = dynamic_cast<const IColourSymbolProvider*>(part->ClothEntity->Cloth->CorrectConfig);
    ASSERT_TRUE(outfit && outfit->ColourSymbol());

    part->Grab();
    ASSERT_TRUE(part->HasDummy());
    world.Seconds(0.2f);
    std::vector<DummyEntity*> carried;
    // The copy has several parts that could draw a piece, so only those shown are collected, and
    // exactly one is expected.
    for (DummyEntity* copy : scene.FindAll<DummyEntity>(false))
        if (copy->Shown()) carried.push_back(copy);
    ASSERT_EQ(carried.size(), 1u) << "one part of the copy draws the carried piece";
    engine::Node* symbol = ColourSymbolPainter::SymbolNode(carried[0]->GetNode());
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->ActiveInHierarchy());
    EXPECT_EQ(symbol->GetComponent<SpriteBillboard>()->GetSprite(), outfit->ColourSymbol());
    EXPECT_EQ(symbol->Layer(), carried[0]->GetNode()->Layer()) << "drawn with the copy, over the scene";

    part->Release(false);
    world.Seconds(0.2f);
    // The symbol found during the drag is read again after the drop, so this relies on the node
    // being switched off and not destroyed.
    EXPECT_FALSE(symbol->ActiveInHierarchy()) << "the copy and its symbol go when the piece is let go";
    engine::Prefs::DeleteAll();
}

}  // namespace
}  // namespace tt_test
