#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/autoplay/ClothLevelPlayer.h"
#include "engine/content/AssetDatabase.h"
#include "engine/render/MeshRenderer.h"
#include "engine/platform/Input.h"
#include "game/core/GameConfig.h"
#include "game/levels/cloth/BodyCharacterVisualConfig.h"
#include "game/levels/cloth/CharacterPointData.h"
#include "game/levels/cloth/ClothRandomizingData.h"
#include "game/levels/cloth/LastLevel.h"
#include "game/levels/cloth/Man.h"
#include "tests/game/levels/cloth/ClothTestWorld.h"

namespace {

using namespace GameplayLogic::Matching::ClothMatching;
using tt_test::ClothTestWorld;

// Every character of `level` wearing one outfit's pieces, the piece counts of the dealt outfits.
void ExpectDealtWrongly(ClothMatchingLevel& level, std::size_t characters) {
    ClothRandomizer* randomizer = level.GetClothRandomizer();
    ASSERT_EQ(randomizer->DressingHandlers().size(), characters);
    std::map<const ClothEntityConfig*, int> worn;
    int correct = 0;
    for (CharacterDressingHandler* handler : randomizer->DressingHandlers()) {
        if (handler->IsCorrectOutfit()) ++correct;
        for (auto& slot : handler->ClothEntities()) {
            if (randomizer->IsExcluded(slot->ClothType)) {
                EXPECT_EQ(slot->Cloth, nullptr) << "an excluded slot stays empty";
                EXPECT_EQ(slot->MeshRenderer()->SharedMesh(), nullptr);
            }
            if (slot->Cloth) ++worn[slot->Cloth];
        }
    }
    EXPECT_EQ(correct, 0) << "nobody starts out correctly dressed";
    std::size_t pieces = 0;
    for (const OutfitConfig* outfit : randomizer->UsedClothConfigs())
        for (const ClothEntityConfig* piece : outfit->Clothes()) {
            ++pieces;
            EXPECT_EQ(worn[piece], 1) << piece->Path() << " is worn by exactly one character";
        }
    EXPECT_EQ(worn.size(), pieces) << "no piece from outside the level's outfits";
}

// Dealing many times over: never a solved start, every piece on exactly one character.
TEST(ClothLevelTest, TheRandomizerDealsEveryPieceOnceAndNeverLeavesACharacterDressed) {
    struct Case {
        const char* file;
        std::size_t characters;
    };
    for (const Case& c : {Case{"levels/cloth/ClothLevel01.json", 2}, Case{"levels/cloth/ClothLevel02.json", 3}}) {
        SCOPED_TRACE(c.file);
        ClothTestWorld w(99);
        ClothMatchingLevel* level = w.Load(c.file);
        ASSERT_NE(level, nullptr);
        for (int play = 0; play < 25; ++play) {
            w.Show(level);
            ExpectDealtWrongly(*level, c.characters);
        }
    }
}

// Outfits are read when a cloth level first needs them (or ahead, between frames): the deals are
// the very ones of a game that read every outfit at start.
TEST(ClothLevelTest, OutfitsReadOnFirstUseDealAsIfReadAtStart) {
    std::vector<std::string> deals[2];
    for (bool deferring : {false, true}) {
        SCOPED_TRACE(deferring ? "read on first use" : "read at start");
        engine::Assets::Database().SetDeferring(deferring);
        ClothTestWorld w(99);
        ClothMatchingLevel* level = w.Load("levels/cloth/ClothLevel02.json");
        ASSERT_NE(level, nullptr);
        for (int play = 0; play < 6; ++play) {
            w.Show(level);
            for (CharacterDressingHandler* handler : level->GetClothRandomizer()->DressingHandlers())
                for (auto& slot : handler->ClothEntities()) deals[deferring].push_back(slot->Cloth ? slot->Cloth->Path() : "-");
        }
        for (const OutfitConfig* outfit : level->GetClothRandomizer()->UsedClothConfigs()) EXPECT_FALSE(outfit->LoadPending());
    }
    engine::Assets::Database().SetDeferring(true);
    EXPECT_FALSE(deals[0].empty());
    EXPECT_EQ(deals[0], deals[1]);
}

// The characters come from the pool, stand on the points and belong to the level's gender.
TEST(ClothLevelTest, CharactersOfTheLevelsGenderStandOnItsPoints) {
    ClothTestWorld w;
    ClothMatchingLevel* women = w.Load("levels/cloth/ClothLevel01.json");
    ClothMatchingLevel* men = w.Load("levels/cloth/ClothLevel02.json");
    for (ClothMatchingLevel* level : {women, men}) {
        w.Show(level);
        const auto& handlers = level->GetClothRandomizer()->DressingHandlers();
        const auto& points = level->GetCharacterPointData()->Points();
        ASSERT_EQ(handlers.size(), points.size());
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            engine::Node* node = handlers[i]->GetNode();
            EXPECT_EQ(node->Parent(), level->GetNode());
            EXPECT_TRUE(node->ActiveInHierarchy());
            EXPECT_LT(glm::distance(node->Position(), points[i]->Position()), 1e-4f);
            EXPECT_EQ(node->GetComponent<Man>() != nullptr, level->IsUsedMan());
        }
        EXPECT_EQ(level->CameraData.Position, level->GetCharacterPointData()->CameraData.Position);
    }
}

// Solving through the body parts: each character celebrates once, the last one wins the
// level, and the game hears of the completion two seconds later, once.
TEST(ClothLevelTest, TheWinIsCountedOnceAndTheLevelCompletesTwoSecondsLater) {
    ClothTestWorld w;
    ClothMatchingLevel* level = w.Load("levels/cloth/ClothLevel02.json");
    w.Show(level);
    w.Start();
    std::vector<int> counts;
    BodyPart* from = nullptr;
    BodyPart* onto = nullptr;
    int swaps = 0;
    while (app::ClothLevelPlayer::NextSwap(*level, from, onto) && swaps < 20) {
        ClothTestWorld::Drop(from, onto);
        ++swaps;
        counts.push_back(level->CorrectOutfits());
        if (level->CorrectOutfits() < 3) {
            EXPECT_EQ(w.wins, 0);
        }
    }
    ASSERT_EQ(level->CorrectOutfits(), 3);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(w.wins, 1);
    // A further report after the win changes nothing.
    level->GetClothRandomizer()->DressingHandlers()[0]->onCorrectOutfit.Invoke();
    EXPECT_EQ(level->CorrectOutfits(), 3);
    EXPECT_EQ(w.wins, 1);
    w.runtime.RunFrames(60 * 2 - 12);
    EXPECT_EQ(w.completed, 0) << "not before two seconds";
    w.runtime.RunFrames(24);
    EXPECT_EQ(w.completed, 1);
    w.runtime.RunFrames(120);
    EXPECT_EQ(w.completed, 1);
}

// The last level: the gender alternates from play to play, its layouts come round only after
// each was used, and each play wears distinct outfits from the gender's pool.
TEST(ClothLevelTest, TheLastLevelAlternatesGenderAndDrawsFreshOutfitsAndLayouts) {
    ClothTestWorld w(5);
    auto* last = w.Load<LastLevel>("levels/cloth/ClothLastLevel.json");
    ASSERT_NE(last, nullptr);
    std::vector<bool> genders;
    std::vector<int> amounts;
    for (int play = 0; play < 4; ++play) {
        w.Show(last);
        genders.push_back(last->IsUsedMan());
        amounts.push_back(last->CharacterAmount());
        const auto& outfits = last->GetClothRandomizer()->UsedClothConfigs();
        EXPECT_EQ(static_cast<int>(outfits.size()), last->CharacterAmount());
        EXPECT_EQ(std::set<const OutfitConfig*>(outfits.begin(), outfits.end()).size(), outfits.size());
        ExpectDealtWrongly(*last, static_cast<std::size_t>(last->CharacterAmount()));
        for (CharacterDressingHandler* h : last->GetClothRandomizer()->DressingHandlers())
            EXPECT_EQ(h->GetNode()->GetComponent<Man>() != nullptr, last->IsUsedMan());
    }
    EXPECT_EQ(genders, (std::vector<bool>{false, true, false, true}));
    // Two layouts: each pair of plays uses both.
    EXPECT_NE(amounts[0], amounts[1]);
    EXPECT_NE(amounts[2], amounts[3]);
}

// A pool of five drawn two at a time: two calls give four different outfits, the third the
// one left and one more not repeated within the call.
TEST(ClothLevelTest, AnOutfitPoolGoesRoundBeforeItRefills) {
    std::vector<OutfitConfig> outfits(5);
    ClothRandomizingData pool;
    for (auto& o : outfits) pool.m_ClothConfigs.push_back(&o);
    engine::Random::Seed(17);
    std::set<const OutfitConfig*> seen;
    for (int call = 0; call < 2; ++call) {
        auto drawn = pool.GetConfigs(2);
        ASSERT_EQ(drawn.size(), 2u);
        seen.insert(drawn.begin(), drawn.end());
    }
    EXPECT_EQ(seen.size(), 4u);
    const OutfitConfig* left = nullptr;
    for (auto& o : outfits)
        if (!seen.count(&o)) left = &o;
    auto third = pool.GetConfigs(2);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_NE(third[0], third[1]);
    EXPECT_TRUE(third[0] == left || third[1] == left);
}

// A man's beard is drawn anew on every activation: with no chance at all, none is kept.
TEST(ClothLevelTest, AManKeepsNoBeardFromAnEarlierLevel) {
    ClothTestWorld w;
    ClothMatchingLevel* men = w.Load("levels/cloth/ClothLevel02.json");
    w.Show(men);
    Man* man = men->GetClothRandomizer()->DressingHandlers()[0]->GetNode()->GetComponent<Man>();
    ASSERT_NE(man, nullptr);
    ASSERT_NE(man->Beard(), nullptr);
    auto* looks = const_cast<BodyCharacterVisualConfig*>(GameConfig::Instance()->GamePlay().BodyCharacterVisualConfig);
    ASSERT_NE(looks, nullptr);
    const float chance = looks->ManVisualData.Beards.m_BeardChance;
    looks->ManVisualData.Beards.m_BeardChance = 100.f;
    w.Show(men);
    EXPECT_NE(man->Beard()->SharedMesh(), nullptr);
    looks->ManVisualData.Beards.m_BeardChance = -1.f;
    w.Show(men);
    EXPECT_EQ(man->Beard()->SharedMesh(), nullptr);
    looks->ManVisualData.Beards.m_BeardChance = chance;
}

// The two-character level played with the finger alone: presses, moves and releases through
// the platform, the drag controller and the body parts, until the level completes.
TEST(ClothLevelTest, ALevelIsWonHeadlessThroughPointerEvents) {
    ClothTestWorld w(2024);
    ClothMatchingLevel* level = w.Load("levels/cloth/ClothLevel01.json");
    w.Show(level);
    w.Start();
    auto pointer = [&](engine::PointerEvent::Type type, glm::vec2 at) {
        w.platform->Inject(engine::PointerEvent{type, 0, at});
        w.runtime.Step();
    };
    BodyPart* from = nullptr;
    BodyPart* onto = nullptr;
    int drags = 0;
    while (app::ClothLevelPlayer::NextSwap(*level, from, onto) && drags < 12) {
        glm::vec2 a, b;
        ASSERT_TRUE(app::ClothLevelPlayer::ScreenPoint(*engine::Camera::Main(), *from, a));
        ASSERT_TRUE(app::ClothLevelPlayer::ScreenPoint(*engine::Camera::Main(), *onto, b));
        const ClothEntityConfig* carried = from->ClothEntity->Cloth;
        pointer(engine::PointerEvent::Type::Down, a);
        EXPECT_TRUE(from->HasDummy()) << "the press picked up the piece";
        for (int i = 1; i <= 8; ++i) pointer(engine::PointerEvent::Type::Move, a + (b - a) * (i / 8.f));
        pointer(engine::PointerEvent::Type::Up, b);
        EXPECT_EQ(onto->ClothEntity->Cloth, carried) << "the release swapped the pieces";
        EXPECT_FALSE(from->HasDummy());
        w.runtime.RunFrames(5);
        ++drags;
    }
    EXPECT_GT(drags, 0);
    EXPECT_EQ(level->CorrectOutfits(), 2);
    EXPECT_EQ(w.wins, 1);
    w.runtime.RunFrames(60 * 2 + 10);
    EXPECT_EQ(w.completed, 1);
}

}  // namespace
