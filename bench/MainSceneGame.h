#pragma once
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/particles/ParticleSimulator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiCanvasSystem.h"
#include "engine/ui/UiEventSystem.h"

// The shipped main scene, headless, with the engine systems of a game run (in the app's order),
// showing the start popup of `levelNumber`.
struct MainSceneGame {
    engine::PreferenceStore store;
    engine::Runtime runtime;
    engine::HeadlessPlatform* platform = nullptr;

    explicit MainSceneGame(int levelNumber) {
        engine::Log::SetPrinting(false);
        platform = runtime.AddSystem<engine::HeadlessPlatform>();
        runtime.AddSystem<engine::ui::UiEventSystem>();
        engine::PhysicsWorld::Obtain();
        engine::NavigationSystem::Obtain();
        engine::AnimationSystem::Obtain();
        runtime.AddSystem<engine::AudioSystem>(false);
        runtime.AddSystem<engine::TweenManager>();
        runtime.AddSystem<engine::ui::UiCanvasSystem>();
        engine::ParticleSimulator::Obtain();
        engine::Random::Seed(99);
        engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::Assets::SetRoot(TT_CONTENT_DIR);
        engine::SceneLoader::LoadScene("scenes/main.json", runtime.GetScene());
        runtime.RunFrames(40);
    }
    ~MainSceneGame() { runtime.ClearScene(); }
};
