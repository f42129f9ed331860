#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/core/LevelManager.h"
#include "game/levels/cloth/BodyPart.h"
#include "game/levels/cloth/CharacterDressingHandler.h"
#include "game/levels/cloth/CharacterPool.h"
#include "game/levels/cloth/ClothEntity.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/ClothMatchingLevel.h"
#include "game/levels/cloth/ClothRandomizer.h"
#include "game/levels/cloth/OutfitConfig.h"
#include "tests/game/core/MainSceneWorld.h"

namespace tt_test {

// The shipped main scene with the shipped character pool and cloth levels added
// beside it. A cloth level is brought on stage the way the level manager does it.
struct ClothTestWorld : MainSceneWorld {
    using ClothEntity = GameplayLogic::Matching::ClothMatching::ClothEntity;
    using BodyPart = GameplayLogic::Matching::ClothMatching::BodyPart;
    using Handler = GameplayLogic::Matching::ClothMatching::CharacterDressingHandler;
    using ClothLevel = GameplayLogic::Matching::ClothMatching::ClothMatchingLevel;
    using Outfit = GameplayLogic::Matching::ClothMatching::OutfitConfig;
    using Piece = GameplayLogic::Matching::ClothMatching::ClothEntityConfig;
    using eClothType = GameplayLogic::Matching::ClothMatching::eClothType;

    int wins = 0;
    engine::EventToken winToken = 0;

    explicit ClothTestWorld(std::uint64_t seed = 1234) : MainSceneWorld(seed) {
        engine::ContentReport report;
        LoadMainScene(report);
        engine::SceneLoader::Instantiate("cloth/prefabs/CharacterPool.json", Scene(), nullptr, report);
        ExpectNoProblems(report);
        winToken = ClothLevel::onWin.Add([this] { ++wins; });
        ListenAndSettle();
    }
    ~ClothTestWorld() { ClothLevel::onWin.Remove(winToken); }

    // Loads a cloth level file beside the shipped ones, inactive.
    template <class L = ClothLevel>
    L* Load(const std::string& file) {
        engine::ContentReport report;
        engine::Node* node = engine::SceneLoader::Instantiate(file, Scene(), nullptr, report);
        ExpectNoProblems(report);
        return node ? node->GetComponent<L>() : nullptr;
    }

    // What the level manager does when the level's number comes up: the old level goes, this
    // one is activated and announced, and the camera takes its pose.
    void Show(ClothLevel* level) {
        if (Level* current = LevelManager::Instance()->CurrentLevel()) current->GetNode()->SetActive(false);
        for (ClothLevel* other : Scene().FindAll<ClothLevel>(true))
            if (other != level) other->GetNode()->SetActive(false);
        level->GetNode()->SetActive(false);
        level->GetNode()->SetActive(true);
        LevelManager::onLevelAdded.Invoke(level);
        runtime.RunFrames(5);
    }
    // Play pressed: the start screen closes and the level starts.
    void Start() { MainSceneWorld::Start(30); }

    static ClothEntity* Slot(Handler* handler, eClothType type) {
        for (auto& slot : handler->ClothEntities())
            if (slot.Get() && slot->ClothType == type) return slot.Get();
        return nullptr;
    }
    static std::vector<BodyPart*> Parts(Handler* handler, eClothType type) {
        std::vector<BodyPart*> parts;
        for (BodyPart* part : handler->GetNode()->GetComponentsInChildren<BodyPart>(true))
            if (part->ClothType == type) parts.push_back(part);
        return parts;
    }
    static const Outfit* OutfitOf(const ClothEntity* slot) {
        return slot && slot->Cloth ? slot->Cloth->CorrectConfig : nullptr;
    }

    // What the drag controller does: grab, carry over the target, hand to it.
    static void Drop(BodyPart* from, BodyPart* onto) {
        from->Grab();
        from->SetPosition(onto->GetNode()->Position());
        onto->Receive(from);
    }

    using MainSceneWorld::Screen;
    // Where a body part's collider sits on screen.
    static glm::vec2 Screen(BodyPart* part) {
        glm::vec3 min, max;
        auto* collider = part->GetNode()->GetComponent<engine::Collider>();
        if (!collider || !collider->GetWorldBounds(min, max)) return glm::vec2(-1.f);
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint((min + max) * 0.5f));
    }
};

}  // namespace tt_test
