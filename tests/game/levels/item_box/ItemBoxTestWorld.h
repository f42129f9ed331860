#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/particles/ParticleSimulator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "game/levels/item_box/Box.h"
#include "game/levels/item_box/BoxSpot.h"
#include "game/levels/item_box/Item.h"
#include "game/levels/item_box/ItemBoxMatchingConfig.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_test {

// A headless world on the shipped content: the real box and item prefabs, the real item kinds
// and the real GameConfig, with physics, tweens and particles running.
struct ItemBoxTestWorld : CoreTestWorld {
    using Box = GameplayLogic::Matching::ItemBoxMatching::Box;
    using BoxSpot = GameplayLogic::Matching::ItemBoxMatching::BoxSpot;
    using Item = GameplayLogic::Matching::ItemBoxMatching::Item;
    using Config = GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingConfig;

    ItemBoxTestWorld() {
        engine::PhysicsWorld::Obtain();
        runtime.AddSystem<engine::TweenManager>();
        engine::ParticleSimulator::Obtain();
        engine::Assets::SetRoot(TT_CONTENT_DIR);
        // A floor far below, so items dropped outside a box settle instead of falling forever.
        engine::Node* floor = Scene().CreateNode("Floor");
        floor->SetPosition({0.f, -3.f, 0.f});
        auto* collider = floor->AddComponent<engine::BoxCollider>();
        collider->SetSize({40.f, 1.f, 40.f});
    }
    ~ItemBoxTestWorld() {
        runtime.ClearScene();
        engine::Assets::SetRoot(".");
    }

    static const Config* Kind(const std::string& name) {
        return engine::Assets::Load<Config>("items/" + name + ".json");
    }

    // An open, empty box of `capacity` at `position`, shown the way a handler shows it.
    Box* MakeBox(int capacity, glm::vec3 position = {0.f, 0.f, 0.f}) {
        engine::ContentReport report;
        engine::Node* node = engine::SceneLoader::Instantiate("prefabs/item_box/Box.json", Scene(), nullptr, report);
        EXPECT_TRUE(report.Empty());
        Box* box = node ? node->GetComponent<Box>() : nullptr;
        if (!box) return nullptr;
        node->SetPosition(position);
        box->Init(capacity);
        box->Show();
        return box;
    }

    // An item of `kind` resting at `position`, in play.
    Item* MakeItem(const std::string& kind, glm::vec3 position) {
        engine::ContentReport report;
        engine::Node* node = engine::SceneLoader::Instantiate("prefabs/item_box/Item.json", Scene(), nullptr, report);
        EXPECT_TRUE(report.Empty());
        Item* item = node ? node->GetComponent<Item>() : nullptr;
        if (!item) return nullptr;
        node->SetPosition(position);
        item->Init(Kind(kind));
        return item;
    }

    // What the drag controller does: pick up, carry to `at`, hand to the box.
    void Drop(Item* item, Box* box, glm::vec3 at) {
        item->Grab();
        item->SetPosition(at);
        box->Receive(item);
    }
    void DropIntoBox(Item* item, Box* box) { Drop(item, box, box->GetNode()->Position() + glm::vec3(0.f, 1.2f, 0.f)); }

    // Runs frames until `seconds` of game time have passed.
    void Seconds(float seconds) { runtime.RunFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    bool InBox(const Item* item, const Box* box) const {
        return item->GetNode()->Parent() == box->GetBoxSpot()->GetNode();
    }
};

}  // namespace tt_test
