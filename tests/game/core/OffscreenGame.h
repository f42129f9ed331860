#pragma once
#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameSystems.h"

namespace tt_test {

// The game's systems drawing the shipped content into a hidden offscreen window, for the tests
// that look at what a player would see. The store comes first so the runtime's preferences have one.
struct OffscreenGame {
    engine::PreferenceStore store;
    engine::Runtime runtime;
    engine::SdlPlatform* platform = nullptr;
    engine::RenderSystem* render = nullptr;
    glm::ivec2 windowSize{0, 0};

    // Opens the window and adds the game's systems (those `systems` leaves on), the renderer drawing
    // into the window; false when this machine cannot draw (no GL context).
    bool OpenWindow(glm::ivec2 size, SDK::GameSystems::Options systems = {}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Log::SetPrinting(false);
        windowSize = size;
        engine::SdlPlatformOptions options;
        options.windowSize = size;
        options.hidden = true;
        platform = runtime.AddSystem<engine::SdlPlatform>(options);
        if (!platform->HasGraphics()) return false;
        systems.renderTo = platform;
        SDK::GameSystems::Add(runtime, systems);
        render = runtime.Get<engine::RenderSystem>();
        return true;
    }
    // The shipped main scene, at the level the preferences hold.
    void LoadMainScene() {
        engine::Assets::SetRoot(TT_CONTENT_DIR);
        engine::SceneLoader::LoadScene("scenes/main.json", runtime.GetScene());
    }
    ~OffscreenGame() {
        runtime.ClearScene();
        engine::Assets::SetRoot(".");
    }
    // With TT_SCREENS_OUT naming a folder, writes `frame` there as <name>-<w>x<h>.png; false only when that fails.
    bool WriteWhenAsked(const engine::Bitmap& frame, const std::string& name) const {
        const char* dir = std::getenv("TT_SCREENS_OUT");
        if (!dir) return true;
        return engine::RenderSystem::WritePng(frame, std::string(dir) + "/" + name + "-" + std::to_string(windowSize.x) + "x" +
                                                         std::to_string(windowSize.y) + ".png");
    }
};

}  // namespace tt_test
