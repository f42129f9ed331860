#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/tween/TweenManager.h"
#include "game/matching/MatchingEntity.h"
#include "game/matching/MatchingReceiver.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_test {

// A kind of entity: identity of the asset object is the kind.
class MatchKind : public engine::Asset {
    TT_TYPE(TestMatchKind)
};

// A draggable entity that records what the receivers and spots ask of it.
class MatchItem : public GameplayLogic::Matching::MatchingEntity<MatchKind> {
    TT_TYPE(TestMatchItem)
public:
    std::vector<bool> releases;
    int throwBacks = 0;
    void Release(bool isTarget) override { releases.push_back(isTarget); }
    void ThrowBack() override { ++throwBacks; }
};

// Another draggable type that a MatchReceiver must ignore.
class OtherItem : public GameplayLogic::Matching::MatchingEntity<MatchKind> {
    TT_TYPE(TestOtherItem)
public:
    int releases = 0;
    void Release(bool) override { ++releases; }
    void ThrowBack() override {}
};

class MatchReceiver : public GameplayLogic::Matching::MatchingReceiver<MatchItem, MatchKind> {
    TT_TYPE(TestMatchReceiver)
public:
    int firstEntries = 0;
    int fullActs = 0;
    int correct = 0;
    // Whether the full event had been raised when the full act ran.
    bool fullRaisedBeforeAct = false;
    int fullEvents = 0;
    void OnEnable() override {
        MatchingReceiver::OnEnable();
        onFull.Add(this, &MatchReceiver::countFull);
    }
    void OnDisable() override {
        MatchingReceiver::OnDisable();
        onFull.Remove(this, &MatchReceiver::countFull);
    }

protected:
    void onFirstEntry() override { ++firstEntries; }
    void handleCorrectPlacement(GameplayLogic::Matching::Spot*) override { ++correct; }
    void handleFullPlacement() override {
        fullRaisedBeforeAct = fullEvents > fullActs;
        ++fullActs;
    }

private:
    void countFull() { ++fullEvents; }
};

// A temporary content root holding a GameConfig with the drag layers and the mover speed.
struct ConfigContent {
    std::filesystem::path dir;
    explicit ConfigContent(const std::string& extra = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("tt_matching_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config");
        std::ofstream(dir / "config" / "GameConfig.json")
            << R"({"type": "GameConfig", "GamePlay": {"MovingBackSpeed": 4,
                  "InputData": {"Interactable": {"LayerMask": 8}, "Overlay": {"LayerMask": 32}}})" << extra << "}";
        engine::Assets::SetRoot(dir);
    }
    ~ConfigContent() {
        engine::Assets::SetRoot(".");
        std::filesystem::remove_all(dir);
    }
};

// Headless runtime with tweens and the configuration content.
struct MatchingWorld : CoreTestWorld {
    ConfigContent content;
    MatchingWorld() { runtime.AddSystem<engine::TweenManager>(); }

    // A receiver with `spots` spot children, built active under a root.
    MatchReceiver* receiver(int spots) {
        engine::Node* node = Root("Receiver");
        auto* r = node->AddComponent<MatchReceiver>();
        for (int i = 0; i < spots; ++i)
            node->CreateChild("Spot" + std::to_string(i))->AddComponent<GameplayLogic::Matching::Spot>();
        r->setRefs();
        return r;
    }
    // An item of `kind` in play under its own holder node.
    template <class Item = MatchItem>
    Item* item(const MatchKind* kind) {
        engine::Node* holder = Root("Holder");
        engine::Node* node = holder->CreateChild("Item");
        node->SetActive(false);
        auto* i = node->AddComponent<Item>();
        i->Init(kind);
        return i;
    }
    void seconds(float s) { runtime.RunFrames(static_cast<int>(s * 60.f + 0.5f)); }
};

}  // namespace tt_test
