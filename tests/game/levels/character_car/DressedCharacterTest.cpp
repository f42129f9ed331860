/*
 * Checks how a dressed character gets its top, outfit and materials from its gender and colour,
 * and how a handler deals genders out in couples. The fixture replaces the wardrobe in the world's
 * config with one item per slot, so each random draw has a known result. Characters are then built
 * by hand with a renderer for each wardrobe mesh; Init and SetGender come before Show, which picks
 * the renderers to display. The couples test puts four such characters into a pool and lets a
 * level handler take them from there.
 */
#include <fstream>
#include <map>

#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "game/levels/character_car/DressedCharacter.h"
#include "game/levels/character_car/DressedCharacterHandler.h"
#include "game/matching/MatchingEntityPool.h"
#include "tests/game/levels/character_car/CharacterCarWorld.h"

namespace {

using tt_test::cc::DressedCharacter;
using tt_test::cc::DressedCharacterConfig;
using tt_test::cc::DressedCharacterHandler;

// One top and one two-slot body outfit per gender, a cloth material for red only.
struct DressedCharacterTest : ::testing::Test {
    tt_test::CharacterCarWorld w;
    // The meshes stay empty; the tests tell them apart by address alone.
    engine::Mesh manTop, womanTop, manBody, womanBody;
    DressedCharacterConfig manOutfit, womanOutfit;
    engine::Material redCloth;

    void SetUp() override {
        // A reference into the world's own config, so the changes below are what the characters
        // read when they dress.
        auto& provider = w.Config().GamePlay().CharacterVisualProvider;
        provider = {};
        manOutfit.Mesh = &manBody;
        // A true entry gives that material slot the character's own colour and a false one gives
        // it the cloth. The man's body is therefore {own, cloth} and the woman's {cloth, own}.
        manOutfit.BodyMaterialPlacement = {true, false};
        womanOutfit.Mesh = &womanBody;
        womanOutfit.BodyMaterialPlacement = {false, true};
        provider.Man.TopVisual = GameplayLogic::Matching::RandomItemProvider<const engine::Mesh*>({&manTop});
        provider.Woman.TopVisual = GameplayLogic::Matching::RandomItemProvider<const engine::Mesh*>({&womanTop});
        provider.Man.BodyVisual = GameplayLogic::Matching::RandomItemProvider<const DressedCharacterConfig*>({&manOutfit});
        provider.Woman.BodyVisual = GameplayLogic::Matching::RandomItemProvider<const DressedCharacterConfig*>({&womanOutfit});
        redCloth.SetMainColor({0.6f, 0.1f, 0.1f, 1.f});
        // Blue is left out on purpose: a later test relies on a colour that has no cloth entry.
        provider.m_ClothMaterialToConfigs.push_back({w.red, &redCloth});
    }
    // A dressed character with one inactive renderer per wardrobe mesh, in its own holder.
    DressedCharacter* dressed() {
        engine::Node* holder = w.Root("Holder");
        // Holder and character stay inactive while components and parts are added, so that nothing
        // is shown half built.
        holder->SetActive(false);
        holder->AddComponent<GameplayLogic::Matching::MatchingEntityHolder>();
        engine::Node* node = holder->CreateChild("Dressed");
        node->SetActive(false);
        node->AddComponent<tt_test::cc::Mover>();
        auto* c = node->AddComponent<DressedCharacter>();
        for (engine::Mesh* mesh : {&manTop, &womanTop, &manBody, &womanBody}) {
            engine::Node* part = node->CreateChild("Part");
            part->SetActive(false);
            part->AddComponent<engine::MeshRenderer>()->SetSharedMesh(mesh);
        }
        // Comes last, because the references can only be collected once the part renderers exist.
        tt_test::CharacterCarWorld::setRefsDeep(holder);
        return c;
    }
};

TEST_F(DressedCharacterTest, ShownItWearsItsGendersTopInClothAndItsOutfitInOwnColourAndCloth) {
    for (bool isMan : {true, false}) {
        DressedCharacter* c = dressed();
        c->Init(w.red);
        c->SetGender(isMan);
        c->Show();
        ASSERT_EQ(c->ShownVisuals().size(), 2u);
        // Kept as a plain pointer so that the same renderer can be checked again after the
        // character has changed its look.
        engine::MeshRenderer* top = c->ShownVisuals()[0].Get();
        engine::MeshRenderer* body = c->ShownVisuals()[1].Get();
        EXPECT_EQ(top->SharedMesh(), isMan ? &manTop : &womanTop);
        EXPECT_TRUE(top->GetNode()->ActiveSelf());
        EXPECT_EQ(top->SharedMaterial(), &redCloth);
        EXPECT_EQ(body->SharedMesh(), isMan ? &manBody : &womanBody);
        const auto& own = w.red->CharacterMaterial;
        EXPECT_EQ(body->SharedMaterials(), (isMan ? std::vector<const engine::Material*>{own, &redCloth}
                                                  : std::vector<const engine::Material*>{&redCloth, own}));
        EXPECT_EQ(c->Color(), redCloth.Color());
        // Shown again as the other gender, the old look is put away first.
        c->GetNode()->SetActive(false);
        // The gender changes while the node is inactive, and switching the node back on is enough
        // to dress the character anew; Show is not called a second time.
        c->SetGender(!isMan);
        c->GetNode()->SetActive(true);
        EXPECT_FALSE(top->GetNode()->ActiveSelf());
        EXPECT_EQ(c->ShownVisuals()[0]->SharedMesh(), isMan ? &womanTop : &manTop);
    }
}

TEST_F(DressedCharacterTest, AColourWithoutClothGetsNoClothMaterial) {
    DressedCharacter* c = dressed();
    c->Init(w.blue);
    c->SetGender(true);
    c->Show();
    ASSERT_EQ(c->ShownVisuals().size(), 2u);
    EXPECT_EQ(c->ShownVisuals()[0]->SharedMaterial(), nullptr);
    // Slot 0 of the man's outfit is marked true, so it takes the character's own material and does
    // not depend on the missing cloth.
    EXPECT_EQ(c->ShownVisuals()[1]->SharedMaterials()[0], w.blue->CharacterMaterial);
}

TEST_F(DressedCharacterTest, CouplesGiveEveryColourOneManAndOneWoman) {
    engine::Node* poolNode = w.Root("Pool");
    poolNode->SetActive(false);
    auto* pool = poolNode->AddComponent<GameplayLogic::Matching::MatchingEntityPool>();
    std::vector<GameplayLogic::Matching::MatchingEntityHolder*> holders;
    for (int i = 0; i < 4; ++i)
        holders.push_back(dressed()->GetNode()->Parent()->GetComponent<GameplayLogic::Matching::MatchingEntityHolder>());
    // The pool gets its characters while its node is still inactive and is switched on only
    // afterwards.
    pool->SetRawPoolables(holders);
    poolNode->SetActive(true);
    // Four spawn positions, one for each of the two times two characters requested below. The file
    // goes into the test's content folder and is then loaded by its relative name.
    std::ofstream(w.content.dir / "Couples.json") << R"({"type": "CharacterSpawnConfig", "m_Data": [
        {"Position": [0, 0, 0]}, {"Position": [1, 0, 0]}, {"Position": [2, 0, 0]}, {"Position": [3, 0, 0]}]})";
    const auto* spawns = engine::Assets::Load<GameplayLogic::Matching::CharacterSpawnConfig>("Couples.json");
    ASSERT_NE(spawns, nullptr);
    for (int seed = 1; seed <= 6; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        engine::Node* level = w.Root("Level");
        level->SetActive(false);
        auto* handler = level->AddComponent<DressedCharacterHandler>();
        // Pairing and content are both set before the level is activated, so they are in place
        // when the handler fills the level.
        handler->SetNeedPairs(true);
        handler->SetContent({2, 2}, spawns);
        level->SetActive(true);
        // Groups the genders by colour config; with two colours and four characters each list
        // should end up with two entries.
        std::map<const tt_test::cc::CharacterCarMatchingConfig*, std::vector<bool>> genders;
        for (const auto& c : handler->Characters()) {
            ASSERT_TRUE(c->IsMan().has_value());
            genders[c->Config()].push_back(*c->IsMan());
        }
        ASSERT_EQ(genders.size(), 2u);
        for (auto& [colour, list] : genders) {
            ASSERT_EQ(list.size(), 2u);
            // With exactly two entries, being different means one man and one woman, in either
            // order.
            EXPECT_NE(list[0], list[1]) << "seed " << seed;
        }
        // Ends the round before the next seed: the pool was given four characters and each round
        // uses four, so they have to be free again for the next level.
        SDK::GameManager::onGameReset.Invoke();
        level->SetActive(false);
    }
}

}  // namespace
