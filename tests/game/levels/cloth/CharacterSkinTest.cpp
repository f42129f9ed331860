/*
 * Checks that a chosen skin texture reaches the characters on stage in cloth levels and in the
 * character car level. For each case OneSkin cuts the shared skin lists down to a single texture,
 * so the random draw has just one possible result. The level is started or shown only after that,
 * and ExpectWears then compares the texture on each skin renderer with the chosen one. The lists
 * belong to the shared game config, so OneSkin puts them back when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameConfig.h"
#include "game/levels/cloth/BodyCharacterVisualConfig.h"
#include "game/levels/cloth/CharacterBase.h"
#include "tests/game/levels/character_car/CharacterCarSceneWorld.h"
#include "tests/game/levels/cloth/ClothTestWorld.h"

namespace {

namespace cloth = GameplayLogic::Matching::ClothMatching;

// The first two kinds differ only in the level file loaded: ClothLevel02 for the men and
// ClothLevel01 for the women.
enum class Kind { ClothMen, ClothWomen, CharacterCar };

// Narrows both genders' skin lists to the one shipped skin under test for the life of the object.
struct OneSkin {
    cloth::BodyCharacterVisualConfig* looks = nullptr;
    // Full copies of the original lists, kept for the destructor to write back.
    std::vector<const engine::Texture*> men, women;
    const engine::Texture* skin = nullptr;
    explicit OneSkin(int index) {
        // The config is handed out as const, so the cast is needed to edit it. The edit is made in
        // the shared object and is seen by everything that reads the config until the destructor
        // runs.
        looks = const_cast<cloth::BodyCharacterVisualConfig*>(GameConfig::Instance()->GamePlay().BodyCharacterVisualConfig);
        if (!looks) return;
        men = looks->ManVisualData.Body.m_Data;
        women = looks->WomanVisualData.Body.m_Data;
        // An index past the end leaves skin null and the lists untouched; with four skins, index 4
        // would end here and the test's own null check would fail.
        if (index >= static_cast<int>(men.size())) return;
        skin = men[static_cast<std::size_t>(index)];
        looks->ManVisualData.Body.m_Data = {skin};
        // The women get the texture from the men's list too, so one index means the same skin for
        // both genders.
        looks->WomanVisualData.Body.m_Data = {skin};
    }
    // Also correct after the early return for a bad index, since the copies were taken before it
    // and equal the current lists.
    ~OneSkin() {
        if (!looks) return;
        looks->ManVisualData.Body.m_Data = men;
        looks->WomanVisualData.Body.m_Data = women;
    }
};

// Every renderer of a character's skin draws with `skin` as its colour map.
void ExpectWears(const std::vector<engine::MeshRenderer*>& renderers, const engine::Texture* skin, const std::string& who) {
    // A fatal failure in a helper leaves only the helper, so the calling test still goes on to its
    // next character.
    ASSERT_FALSE(renderers.empty()) << who << " has skin renderers";
    for (engine::MeshRenderer* r : renderers) {
        engine::Material* material = r->GetMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->GetTexture("_AlbedoMap"), skin) << who << " / " << r->GetNode()->Name();
    }
}

class CharacterSkinTest : public ::testing::TestWithParam<std::tuple<Kind, int>> {};

// Each shipped skin, in each level kind, reaches every character that comes on stage.
TEST_P(CharacterSkinTest, EveryCharacterOnStageWearsTheDrawnSkin) {
    const auto [kind, index] = GetParam();
    if (kind == Kind::CharacterCar) {
        tt_test::CharacterCarSceneWorld w(10);
        // Declared after the world, so it is destroyed first and restores the lists while the
        // world still exists. It must also come before Start, or the characters could draw from
        // the full lists.
        OneSkin only(index);
        ASSERT_NE(only.skin, nullptr) << "the game ships skin " << index;
        w.Start();
        ASSERT_FALSE(w.Characters().empty());
        for (auto* c : w.Characters()) {
            std::vector<engine::MeshRenderer*> renderers;
            // Empty references are skipped; if all of them are empty, the list stays empty and
            // ExpectWears reports it.
            for (const auto& r : c->Skin())
                if (r) renderers.push_back(r.Get());
            ExpectWears(renderers, only.skin, c->GetNode()->Name());
        }
        return;
    }
    tt_test::ClothTestWorld w;
    // Again after the world and before the level is loaded, so the narrowed lists are in place
    // when the characters are dressed.
    OneSkin only(index);
    ASSERT_NE(only.skin, nullptr) << "the game ships skin " << index;
    auto* level = w.Load(kind == Kind::ClothMen ? "levels/cloth/ClothLevel02.json" : "levels/cloth/ClothLevel01.json");
    ASSERT_NE(level, nullptr);
    w.Show(level);
    ASSERT_FALSE(level->GetClothRandomizer()->DressingHandlers().empty());
    for (auto* handler : level->GetClothRandomizer()->DressingHandlers()) {
        auto* character = handler->GetNode()->GetComponent<cloth::CharacterBase>();
        ASSERT_NE(character, nullptr);
        std::vector<engine::MeshRenderer*> renderers;
        for (const auto& r : character->Bodies())
            if (r) renderers.push_back(r.Get());
        ExpectWears(renderers, only.skin, handler->GetNode()->Name());
    }
}

// Three kinds times four skin indices make twelve cases.
INSTANTIATE_TEST_SUITE_P(ShippedSkins, CharacterSkinTest,
                         ::testing::Combine(::testing::Values(Kind::ClothMen, Kind::ClothWomen, Kind::CharacterCar),
                                            ::testing::Values(0, 1, 2, 3)),
                         [](const auto& info) {
                             const Kind kind = std::get<0>(info.param);
                             const char* name = kind == Kind::ClothMen     ? "ClothMen"
                                                : kind == Kind::ClothWomen ? "ClothWomen"
                                                                           : "CharacterCar";
                             // Builds names such as ClothWomen_Skin2. GoogleTest needs them to be
                             // unique within the suite, which the pair of kind and index ensures.
                             return std::string(name) + "_Skin" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
