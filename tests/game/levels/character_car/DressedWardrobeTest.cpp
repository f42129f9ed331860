/*
 * Plays the shipped dressed level several times and records what the characters wear, then
 * compares the record with the wardrobes in the game config. Each show adds the top and body
 * meshes of both genders to a set, and the level is reloaded between shows so that new looks are
 * drawn. Hair is checked on the spot, since it depends on the gender of the character wearing it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/GameConfig.h"
#include "game/levels/character_car/DressedCharacter.h"
#include "game/levels/cloth/BodyCharacterVisualConfig.h"
#include "tests/game/levels/character_car/CharacterCarSceneWorld.h"

namespace {

using namespace GameplayLogic::Matching::CharacterCarMatching;
using tt_test::CharacterCarSceneWorld;

// What the dressed characters of the shipped dressed level wore over a few shows.
struct Worn {
    // Indexed directly by the isMan flag, where false is 0 and true is 1.
    std::set<const engine::Mesh*> tops[2], bodies[2];  // [0] women, [1] men
    int women = 0, men = 0;
};

// Turns a bag's entries into a set, so an item listed more than once counts once and order does
// not matter in the comparisons.
template <class T>
std::set<T> Items(const GameplayLogic::Matching::RandomItemProvider<T>& bag) {
    return {bag.Items().begin(), bag.Items().end()};
}

TEST(DressedWardrobeTest, EveryTopAndOutfitOfBothWardrobesIsWornAndWomenShowTheirHair) {
    CharacterCarSceneWorld w(14);
    w.Start();
    const GameConfig* config = GameConfig::Instance();
    const DressedCharacterVisualProvider& wardrobe = config->GamePlay().CharacterVisualProvider;
    const auto& womenHair = config->GamePlay().BodyCharacterVisualConfig->WomanVisualData.Hair.m_Data;
    std::set<const engine::Mesh*> outfitMeshes[2];
    // Outfits are reduced to their meshes because a shown renderer reveals only its mesh; two
    // outfits sharing one mesh count as one here.
    for (int man : {0, 1})
        for (const DressedCharacterConfig* outfit : Items((man ? wardrobe.Man : wardrobe.Woman).BodyVisual))
            outfitMeshes[man].insert(outfit->Mesh);
    // With a single item the coverage checks at the end would say nothing about variety.
    ASSERT_GE(outfitMeshes[0].size(), 2u) << "several outfits for women";
    ASSERT_GE(outfitMeshes[1].size(), 2u) << "several outfits for men";
    ASSERT_GE(Items(wardrobe.Woman.TopVisual).size(), 2u) << "several tops for women";
    ASSERT_GE(Items(wardrobe.Man.TopVisual).size(), 2u) << "several tops for men";

    Worn worn;
    for (int show = 0; show < 6; ++show) {
        for (CharacterBase* c : w.Characters()) {
            auto* dressed = dynamic_cast<DressedCharacter*>(c);
            // The level's list is typed by the base class, so characters of another kind are
            // skipped.
            if (!dressed) continue;
            const bool isMan = dressed->IsShownAsMan();
            ASSERT_EQ(dressed->ShownVisuals().size(), 2u);
            worn.tops[isMan].insert(dressed->ShownVisuals()[0]->SharedMesh());
            worn.bodies[isMan].insert(dressed->ShownVisuals()[1]->SharedMesh());
            ++(isMan ? worn.men : worn.women);
            engine::MeshRenderer* hair = dressed->Hair();
            ASSERT_NE(hair, nullptr) << "a HAIR renderer under the head";
            EXPECT_EQ(hair->GetNode()->ActiveInHierarchy(), !isMan) << (isMan ? "a man's hair stays under his cap" : "a woman shows her hair");
            if (!isMan) {
                EXPECT_NE(std::find(womenHair.begin(), womenHair.end(), hair->SharedMesh()), womenHair.end())
                    << "a women's hairstyle of the looks";
            }
        }
        SDK::GameManager::Instance()->LoadLevel();
        // Gives the reloaded level 90 frames before the next show is started.
        w.runtime.RunFrames(90);
        w.MainSceneWorld::Start(10);
    }
    ASSERT_GT(worn.women, 0);
    ASSERT_GT(worn.men, 0);
    // Set equality works both ways: it fails if an item was not worn in any show, and also if a
    // woman wore something outside the women's wardrobe.
    EXPECT_EQ(worn.tops[0], Items(wardrobe.Woman.TopVisual));
    EXPECT_EQ(worn.tops[1], Items(wardrobe.Man.TopVisual));
    EXPECT_EQ(worn.bodies[0], outfitMeshes[0]);
    EXPECT_EQ(worn.bodies[1], outfitMeshes[1]);
}

}  // namespace
