#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/content/Instantiator.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levels/character_car/CharacterCar.h"
#include "game/levels/character_car/DateCar.h"
#include "game/levels/character_car/DressedCharacterHandler.h"
#include "game/levels/character_car/SimpleCharacterHandler.h"
#include "game/levels/vehicles/SimpleVehicleHandler.h"
#include "game/ui/PopupManager.h"
#include "tests/game/core/MainSceneWorld.h"

namespace tt_test {

using namespace GameplayLogic::Matching::CharacterCarMatching;
using GameplayLogic::Matching::VehicleReceiverLogic::SimpleVehicleHandler;

// The shipped main scene with walking characters; `extraLevel` is a level file added at the end
// of the level list.
struct CharacterCarSceneWorld : MainSceneWorld {
    CharacterCarSceneWorld(int levelNumber, const char* extraLevel = nullptr) : MainSceneWorld(77, true) {
        engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::ContentReport report;
        LoadMainScene(report);
        ExpectNoProblems(report);
        if (extraLevel) {
            LevelManager* levels = LevelManager::Instance();
            engine::Instantiator::Instantiate(extraLevel, levels->GetNode());
            levels->setRefs();
        }
        ListenAndSettle();
    }

    Level* CurrentLevel() const { return LevelManager::Instance()->CurrentLevel(); }
    void Start() { MainSceneWorld::Start(90); }

    std::vector<CharacterCar*> Cars() const {
        std::vector<CharacterCar*> cars;
        for (auto* vehicle : CurrentLevel()->GetNode()->GetComponentInChildren<SimpleVehicleHandler>()->Cars())
            if (auto* car = vehicle ? dynamic_cast<CharacterCar*>(vehicle->Receiver()) : nullptr) cars.push_back(car);
        return cars;
    }
    // The characters of the current level, simple or dressed.
    std::vector<CharacterBase*> Characters() const {
        std::vector<CharacterBase*> out;
        engine::Node* level = CurrentLevel()->GetNode();
        if (auto* simple = level->GetComponentInChildren<SimpleCharacterHandler>())
            for (const auto& c : simple->Characters()) out.push_back(c.Get());
        if (auto* dressed = level->GetComponentInChildren<DressedCharacterHandler>())
            for (const auto& c : dressed->Characters()) out.push_back(c.Get());
        return out;
    }
    // A character that can be picked up now.
    static bool IsFree(const CharacterBase* c) { return c && c->GetNode()->Layer() == 8 && !c->IsHidden(); }
    // A free character of `kind`, or for no kind the colour with the most free characters; ties
    // go to the colour met first in the level's order (never to an address, which moves with the
    // heap and so with the install directory).
    CharacterBase* FreeCharacter(const CharacterCarMatchingConfig* kind) const {
        const std::vector<CharacterBase*> all = Characters();
        if (!kind) {
            int most = 0;
            for (CharacterBase* c : all) {
                if (!IsFree(c)) continue;
                const auto count = std::count_if(all.begin(), all.end(), [&](CharacterBase* o) { return IsFree(o) && o->Config() == c->Config(); });
                if (count > most) kind = c->Config(), most = static_cast<int>(count);
            }
        }
        for (CharacterBase* c : all)
            if (IsFree(c) && c->Config() == kind) return c;
        return nullptr;
    }
    // The colours of the free characters, in the level's order.
    std::vector<const CharacterCarMatchingConfig*> FreeColours() const {
        std::vector<const CharacterCarMatchingConfig*> colours;
        for (CharacterBase* c : Characters())
            if (IsFree(c) && std::find(colours.begin(), colours.end(), c->Config()) == colours.end()) colours.push_back(c->Config());
        return colours;
    }

    // Fills every free seat of every car with characters of its colour, one drag per seat.
    void FillCars(int& drops) {
        for (CharacterCar* car : Cars())
            for (std::size_t seat = 0; seat < car->Spots().size(); ++seat) {
                if (car->Spots()[seat]->IsTaken()) continue;
                CharacterBase* c = FreeCharacter(car->MatchingConfig());
                ASSERT_NE(c, nullptr) << "no character left for a seat";
                Drag(Screen(c->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
                     Screen(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
                ASSERT_EQ(c->GetNode()->Parent(), car->Spots()[seat]->GetNode()) << "the drop seated the character";
                ++drops;
                runtime.RunFrames(10);
            }
    }
};

}  // namespace tt_test
