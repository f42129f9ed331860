/*
 * Builds a small game world in code so that characters and cars can be tested without loading a
 * scene. A temporary content folder is written first and becomes the asset root, and the world
 * then reads its two colours from the config found there. The character and car builders keep
 * their nodes inactive while components are added and wire them with setRefsDeep last. The car is
 * returned active, while a character stays hidden until it is shown, as walker does after Setup
 * and Init. dragInto and seconds then move the play along.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameConfig.h"
#include "game/levels/character_car/CharacterCar.h"
#include "game/levels/character_car/CharacterPointGiver.h"
#include "game/levels/character_car/DateCar.h"
#include "game/levels/character_car/SimpleCharacter.h"
#include "game/matching/MatchingEntityHolder.h"
#include "game/presentation/ColorfulParticle.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_test {

namespace cc = GameplayLogic::Matching::CharacterCarMatching;

// A temporary content root: a GameConfig with the drag layers, mover speed, three idle poses,
// two walk styles and two character colours (red and blue materials).
struct CharacterCarContent {
    std::filesystem::path dir;
    // Needs a running test, because the folder name is read from the current test's info, which is
    // null outside one.
    CharacterCarContent() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep tests that run in parallel processes out
        // of each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("tt_charcar_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise mix its files with
        // the new ones.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(dir / "colours");
        // Each stream is a temporary, so the file is flushed and closed at the end of its
        // statement, before anything loads it.
        std::ofstream(dir / "colours" / "RedMaterial.json") << R"({"type": "Material", "_Color": "#e03030"})";
        std::ofstream(dir / "colours" / "BlueMaterial.json") << R"({"type": "Material", "_Color": "#3060e0"})";
        std::ofstream(dir / "colours" / "Red.json")
            << R"({"type": "CharacterCarMatchingConfig", "CharacterMaterial": "colours/RedMaterial.json"})";
        std::ofstream(dir / "colours" / "Blue.json")
            << R"({"type": "CharacterCarMatchingConfig", "CharacterMaterial": "colours/BlueMaterial.json"})";
        // The order of the colour items matters: the world's constructor takes index 0 as red and
        // index 1 as blue. Read as bit masks, 8 and 32 have one bit each, bit 3 and bit 5, so the
        // two layers do not overlap.
        std::ofstream(dir / "config" / "GameConfig.json") << R"({"type": "GameConfig", "GamePlay": {
            "MovingBackSpeed": 4,
            "InputData": {"Interactable": {"LayerMask": 8}, "Overlay": {"LayerMask": 32}},
            "CharacterAnimationData": {"IdleAnimation": {"m_IdleAnimationAmount": 3},
                "MovingAnimation": {"m_Items": [{"m_Index": "HappyWalk", "m_Speed": 3},
                                                 {"m_Index": "FastRun", "m_Speed": 5}]}},
            "CharacterCarConfigGiver": {"m_Items": ["colours/Red.json", "colours/Blue.json"]}}})";
        engine::Assets::SetRoot(dir);
    }
    ~CharacterCarContent() {
        // The root moves off the folder before the folder is deleted. It goes to the working
        // directory, not back to whatever root was set before.
        engine::Assets::SetRoot(".");
        std::filesystem::remove_all(dir);
    }
};

// A controller with every character parameter and one clip-less state, built in code.
inline std::unique_ptr<engine::AnimatorController> makeCharacterController() {
    auto controller = std::make_unique<engine::AnimatorController>();
    using T = engine::AnimatorParameterType;
    const std::pair<const char*, T> parameters[] = {
        {"Idle", T::Trigger},    {"Moving", T::Bool},      {"Falling", T::Trigger}, {"Sitting", T::Trigger},
        {"IdleIndex", T::Float}, {"MovingIndex", T::Float}, {"WinIndex", T::Float},  {"Win", T::Trigger},
        {"Dance", T::Trigger},   {"DanceIndex", T::Float}};
    for (const auto& [name, type] : parameters) {
        engine::AnimatorParameter p;
        p.m_Name = name;
        p.m_Type = type;
        controller->AddParameter(p);
    }
    // With only one state there is nowhere for a parameter to lead, so tests on this controller
    // can look at parameters but not at state changes.
    engine::AnimatorState idle;
    idle.m_Name = "Idle";
    controller->AddState(idle);
    return controller;
}

// Headless runtime with tweens, navigation, the configuration and a default controller.
struct CharacterCarWorld : CoreTestWorld {
    // The base class is built before this member and the constructor body runs after it, so the
    // runtime exists first and the asset root is set by the time the config is read.
    CharacterCarContent content;
    std::unique_ptr<engine::AnimatorController> defaultController = makeCharacterController();
    // Borrowed from the loaded config. Tests compare a character's Config() with these by address.
    const cc::CharacterCarMatchingConfig* red = nullptr;
    const cc::CharacterCarMatchingConfig* blue = nullptr;

    CharacterCarWorld() {
        runtime.AddSystem<engine::TweenManager>();
        GameConfig* config = GameConfig::Instance();
        // The config gets a raw pointer, and this world keeps the ownership.
        config->GamePlay().CharacterAnimationData.DefaultAnimatorController = defaultController.get();
        const auto& colours = config->GamePlay().CharacterCarConfigGiver.Items();
        red = colours.at(0);
        blue = colours.at(1);
    }
    // The scene goes before the code-built controller its animators point at.
    ~CharacterCarWorld() { runtime.ClearScene(); }
    GameConfig& Config() { return *GameConfig::Instance(); }
    int interactable() { return Config().GamePlay().InputData.Interactable.LayerInt; }
    int overlay() { return Config().GamePlay().InputData.Overlay.LayerInt; }

    // A 30 x 30 walkable floor with its top at y = 0.
    engine::Node* floor() {
        engine::Node* level = Root("Floor");
        // The surface and its slab go live together, so the surface never becomes active without a
        // floor under it.
        level->SetActive(false);
        level->AddComponent<engine::NavMeshSurface>();
        engine::Node* slab = level->CreateChild("Slab");
        // The slab is 1 thick, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0.
        slab->SetPosition({0.f, -0.5f, 0.f});
        slab->AddComponent<engine::BoxCollider>()->SetSize({30.f, 1.f, 30.f});
        level->SetActive(true);
        runtime.Step();
        return level;
    }

    // A point giver with one child point per position.
    cc::CharacterPointGiver* giver(std::initializer_list<glm::vec3> points) {
        engine::Node* node = Root("Points");
        int i = 0;
        for (const glm::vec3& p : points) node->CreateChild("Point" + std::to_string(i++))->SetPosition(p);
        auto* g = node->AddComponent<cc::CharacterPointGiver>();
        // Called by hand once all the points are children of the node; a point added later would
        // need another call.
        g->setRefs();
        return g;
    }

    static engine::ParticleSystem* effect(engine::Node* parent, const char* name) {
        auto* system = parent->CreateChild(name)->AddComponent<engine::ParticleSystem>();
        // Both builders call this under an inactive parent, so the flag is off before the system
        // can awake and start playing.
        system->PlayOnAwake = false;
        return system;
    }

    // A character as content builds it: root with mover and agent, "Man" body, a rig with the
    // animator, and the effects; inside its own inactive holder.
    cc::SimpleCharacter* character(const glm::vec3& at = glm::vec3(0.f)) {
        engine::Node* holderNode = Root("Holder");
        // The holder and the character node are both switched off, so nothing awakes half built,
        // and activating just one of them does not bring the character on stage.
        holderNode->SetActive(false);
        holderNode->AddComponent<GameplayLogic::Matching::MatchingEntityHolder>();
        engine::Node* node = holderNode->CreateChild("Character");
        node->SetActive(false);
        node->SetPosition(at);
        node->AddComponent<engine::NavMeshAgent>();
        node->AddComponent<cc::Mover>();
        auto* c = node->AddComponent<cc::SimpleCharacter>();
        node->CreateChild("Man")->AddComponent<engine::MeshRenderer>();
        engine::Node* rig = node->CreateChild("Rig");
        rig->AddComponent<engine::Animator>();
        rig->AddComponent<GameplayLogic::Animation::AnimatorWrapper>();
        engine::Node* effects = node->CreateChild("Effects");
        effects->AddComponent<cc::EffectHolder>();
        for (const char* name : {"SmokeVFX", "QuestionVFX", "FireTrailVFX", "CoolVFX", "ExplosionVFX"}) effect(effects, name);
        engine::ParticleSystem* slam = effect(effects, "SoftBodySlam");
        // The slam and its droplets share one colour but have different alphas, 0.8 and 0.4, so a
        // test can tell whether recolouring keeps each one's own.
        slam->StartColor = {1.f, 1.f, 1.f, 0.8f};
        effect(slam->GetNode(), "Droplets")->StartColor = {1.f, 1.f, 1.f, 0.4f};
        slam->GetNode()->AddComponent<GameplayLogic::Presentation::ColorfulParticle>();
        // Runs last and from the holder down, when every component and child it has to reach
        // exists.
        setRefsDeep(holderNode);
        return c;
    }

    // A character in play: coloured, set up with the giver, shown.
    cc::SimpleCharacter* walker(const cc::CharacterCarMatchingConfig* colour, cc::CharacterPointGiver* points,
                                bool needToMove, const glm::vec3& at = glm::vec3(0.f)) {
        cc::SimpleCharacter* c = character(at);
        GameplayLogic::Matching::CharacterSpawnData data;
        // Only NeedToMove is filled in; the other spawn fields keep their defaults.
        data.NeedToMove = needToMove;
        c->Setup(data, points);
        c->Init(colour);
        c->Show();
        return c;
    }

    // A car with `seats` spots, in play.
    template <class Car = cc::CharacterCar>
    Car* car(int seats, const glm::vec3& at = {10.f, 0.f, 0.f}) {
        engine::Node* node = Root("Car");
        node->SetActive(false);
        node->SetPosition(at);
        node->CreateChild("Visual")->AddComponent<engine::MeshRenderer>();
        node->CreateChild("FilledVFX")->AddComponent<engine::ParticleSystem>()->PlayOnAwake = false;
        // The test is for exactly DateCar; a class derived from it would not get this effect.
        if constexpr (std::is_same_v<Car, cc::DateCar>) effect(node, "BrokenHeartVFX");
        for (int i = 0; i < seats; ++i)
            node->CreateChild("Seat" + std::to_string(i))->AddComponent<GameplayLogic::Matching::Spot>();
        // The car component comes after the visual, the effects and the seats, and the node is
        // activated only once all references are set.
        Car* c = node->AddComponent<Car>();
        setRefsDeep(node);
        node->SetActive(true);
        return c;
    }

    // Goes depth first, so a component's setRefs runs when everything below its node is already
    // wired. Components on one node follow the order in which they were added. Inactive nodes are
    // visited too.
    static void setRefsDeep(engine::Node* node) {
        for (const auto& child : node->Children()) setRefsDeep(child.get());
        for (const auto& component : node->Components()) component->setRefs();
    }

    // What the drag controller does: pick up, carry to the car, offer it.
    static void dragInto(cc::CharacterBase* c, GameplayLogic::Matching::MatchingReceiverBase* receiver) {
        // The receiver is called directly, so no pointer input or search for a target takes part.
        // The character is grabbed first and hangs 2 above the receiver when it is offered.
        c->Grab();
        c->SetPosition(receiver->GetNode()->Position() + glm::vec3(0.f, 2.f, 0.f));
        receiver->Receive(c);
    }

    // Counts 60 frames to the second. Adding 0.5 before the cut rounds to the nearest frame: 0.5 s
    // gives 30.5 and so 30, and a product of 29.9999 still gives 30 instead of 29.
    void seconds(float s) { runtime.RunFrames(static_cast<int>(s * 60.f + 0.5f)); }
};

}  // namespace tt_test
