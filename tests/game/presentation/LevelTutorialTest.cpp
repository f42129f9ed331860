#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/prefs/Prefs.h"
#include "game/core/LevelManager.h"
#include "game/levels/cloth/CharacterDressingHandler.h"
#include "game/levels/cloth/ClothEntity.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/ClothRandomizer.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/matching/Spot.h"
#include "game/presentation/SimpleLevelTutorial.h"
#include "game/presentation/TutorialHand.h"
#include "tests/game/core/MainSceneWorld.h"

namespace {

using GameplayLogic::Matching::MatchingReceiverBase;
using GameplayLogic::Matching::ClothMatching::CharacterDressingHandler;
using GameplayLogic::Matching::ClothMatching::ClothRandomizer;
using GameplayLogic::Tutorials::SimpleLevelTutorial;
using GameplayLogic::Tutorials::TutorialHand;

// The shipped main scene with one level file added as the last level and made current,
// wherever the shipped list puts that level.
struct TutorialLevelWorld : tt_test::MainSceneWorld {
    explicit TutorialLevelWorld(const std::string& levelFile) : MainSceneWorld(77, true) {
        engine::ContentReport report;
        LoadMainScene(report);
        if (LevelManager* levels = LevelManager::Instance()) {
            engine::SceneLoader::Instantiate(levelFile, Scene(), levels->GetNode(), report);
            levels->setRefs();
            engine::Prefs::SetInt("LevelSaving", static_cast<int>(levels->Levels().size()));
        }
        ExpectNoProblems(report);
        ListenAndSettle();
    }
    SimpleLevelTutorial* Tutorial() const {
        Level* level = LevelManager::Instance()->CurrentLevel();
        return level ? level->GetNode()->GetComponentInChildren<SimpleLevelTutorial>(true) : nullptr;
    }
    // Spots of the level's receivers that hold an entity.
    int TakenSpots() {
        int taken = 0;
        for (const auto& root : Scene().Roots())
            for (MatchingReceiverBase* r : root->GetComponentsInChildren<MatchingReceiverBase>(false))
                for (const auto& spot : r->Spots()) taken += spot && spot->IsTaken() ? 1 : 0;
        return taken;
    }
    // Pieces the cloth level's characters wear that are not of the outfit most of their pieces are of.
    int Misfits() {
        int misfits = 0;
        for (const auto& root : Scene().Roots())
            for (ClothRandomizer* level : root->GetComponentsInChildren<ClothRandomizer>(false))
                for (CharacterDressingHandler* person : level->DressingHandlers()) {
                    std::map<const void*, int> worn;
                    int pieces = 0, most = 0;
                    for (const auto& slot : person->ClothEntities())
                        if (slot.Get() && slot->Cloth && !level->IsExcluded(slot->ClothType)) {
                            most = std::max(most, ++worn[slot->Cloth->CorrectConfig]);
                            ++pieces;
                        }
                    misfits += pieces - most;
                }
        return misfits;
    }
};

class LevelTutorialTest : public ::testing::TestWithParam<const char*> {};

// The first level of a kind shows its first move with the hand until the first touch, and the
// move it shows is one the level takes: doing exactly that drag places an entity for good, or
// on a cloth level brings a character a piece closer to one outfit.
TEST_P(LevelTutorialTest, TheHandShowsAMoveTheLevelTakesUntilTheFirstTouch) {
    TutorialLevelWorld world(GetParam());
    SimpleLevelTutorial* tutorial = world.Tutorial();
    ASSERT_NE(tutorial, nullptr) << GetParam() << " carries a tutorial";
    ASSERT_TRUE(tutorial->PickFromLevel());
    TutorialHand* hand = tutorial->Hand();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->GetNode()->ActiveInHierarchy()) << "no hand over the start screen";

    world.Start(1);
    // Trucks drive in and characters walk to their places: the hand waits for a move in view.
    for (int frame = 0; frame < 600 && !hand->IsPlaying(); ++frame) world.runtime.Step();
    ASSERT_TRUE(hand->IsPlaying()) << "the hand shows within 10 s of the start";
    ASSERT_TRUE(hand->GetNode()->ActiveInHierarchy());
    world.Seconds(TutorialHand::k_CycleTime * 2.f);  // still going without a touch
    ASSERT_TRUE(hand->IsPlaying());

    glm::vec3 from, to;
    ASSERT_TRUE(tutorial->PickMove(from, to));
    EXPECT_GT(glm::distance(from, to), 1.f);
    const int takenBefore = world.TakenSpots();
    const int misfitsBefore = world.Misfits();

    // The shown drag, by hand: its press takes the hand away.
    const glm::vec2 press = tt_test::MainSceneWorld::Screen(from), release = tt_test::MainSceneWorld::Screen(to);
    world.Pointer(engine::PointerEvent::Type::Down, press);
    EXPECT_FALSE(hand->GetNode()->ActiveInHierarchy()) << "the first touch hides the hand";
    EXPECT_FALSE(hand->IsPlaying());
    for (int i = 1; i <= 8; ++i)
        world.Pointer(engine::PointerEvent::Type::Move, press + (release - press) * (i / 8.f));
    world.Pointer(engine::PointerEvent::Type::Up, release);
    world.Seconds(1.5f);  // longer than a wrong entity sits before it is thrown back
    const int placed = world.TakenSpots() - takenBefore, mended = misfitsBefore - world.Misfits();
    EXPECT_EQ(placed + std::min(mended, 1), 1) << "the shown move is a right one (placed " << placed << ", mended " << mended << ")";
    world.Seconds(TutorialHand::k_CycleTime * 2.f);
    EXPECT_FALSE(hand->GetNode()->ActiveInHierarchy()) << "the hand stays away";
}

INSTANTIATE_TEST_SUITE_P(FirstLevelOfEachKind, LevelTutorialTest,
                         ::testing::Values("levels/car_truck/CarTruckLevel01.json", "levels/cloth/ClothLevel01.json",
                                           "levels/character_car/CharacterCarLevel01.json"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
