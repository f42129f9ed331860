#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/GameSystems.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_test {

// The shipped main scene loaded headless at a chosen stored level, run until the start screen is up.
struct ScreensWorld : CoreTestWorld {
    explicit ScreensWorld(int storedLevel = 1, bool firstOpeningAfterCompletion = false) {
        // Only sound and tweens: the screens are read, never pressed nor drawn here.
        SDK::GameSystems::Add(runtime, {.uiEvents = false, .physics = false, .walkers = false, .canvases = false, .particles = false});
        engine::Prefs::SetInt("LevelSaving", storedLevel);
        if (firstOpeningAfterCompletion) engine::Prefs::SetInt("FirstOpeningAfterCompletion", 1);
        engine::Assets::SetRoot(TT_CONTENT_DIR);
        engine::ContentReport report;
        roots = engine::SceneLoader::LoadScene("scenes/main.json", Scene(), report);
        for (auto& p : report.Problems()) ADD_FAILURE() << p.file << " " << p.jsonPath << ": " << p.message;
        // The first level comes once the pools have built what it takes, a holder a frame.
        for (int i = 0; i < 120 && !(!LevelManager::IsInstanceNull() && LevelManager::Instance()->CurrentLevel()); ++i) runtime.Step();
        runtime.RunFrames(1);
    }
    ~ScreensWorld() {
        runtime.ClearScene();
        engine::Assets::SetRoot(".");
    }
    SDK::GameManager* game() { return SDK::GameManager::Instance(); }
    SDK::Ui::PopupManager* popups() { return SDK::Ui::PopupManager::Instance(); }
    template <class T>
    T* popup() { return popups()->GetPopup<T>(); }
    SDK::Ui::StartLogic::Popup_LevelStart* start() { return popup<SDK::Ui::StartLogic::Popup_LevelStart>(); }
    static bool open(const engine::Component* c) { return c && c->GetNode()->ActiveInHierarchy(); }
    void frames(int n) { runtime.RunFrames(n); }
    // Runs frames until `done` holds or `limit` frames have passed; the frames used.
    template <class F>
    int until(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            runtime.RunFrames(1);
        }
        return limit;
    }

    std::vector<engine::Node*> roots;
};

}  // namespace tt_test
