#pragma once
#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameSystems.h"

// The shipped main scene, headless, with the engine systems of a game run (in the app's order),
// showing the start popup of `levelNumber` after `settleFrames` frames.
struct MainSceneGame {
    engine::PreferenceStore store;
    engine::Runtime runtime;
    engine::HeadlessPlatform* platform = nullptr;

    explicit MainSceneGame(int levelNumber, int settleFrames = 40) {
        engine::Log::SetPrinting(false);
        platform = runtime.AddSystem<engine::HeadlessPlatform>();
        SDK::GameSystems::Add(runtime, {});
        engine::Random::Seed(99);
        engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::Assets::SetRoot(TT_CONTENT_DIR);
        engine::SceneLoader::LoadScene("scenes/main.json", runtime.GetScene());
        runtime.RunFrames(settleFrames);
    }
    ~MainSceneGame() { runtime.ClearScene(); }
};
