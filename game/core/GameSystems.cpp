#include "game/core/GameSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/PendingAssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/particles/ParticleSimulator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceCommitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiCanvasSystem.h"
#include "engine/ui/UiEventSystem.h"

namespace SDK {

void GameSystems::Add(engine::Runtime& runtime, const Options& options) {
    // Registration order is the order of each frame stage's hooks; the renderer draws last.
    if (options.uiEvents) runtime.AddSystem<engine::ui::UiEventSystem>();
    if (options.physics) engine::PhysicsWorld::Obtain();
    if (options.walkers) {
        engine::NavigationSystem::Obtain();
        engine::AnimationSystem::Obtain();
    }
    runtime.AddSystem<engine::AudioSystem>(options.audioOutput);
    if (options.tweens) runtime.AddSystem<engine::TweenManager>();
    // The canvases and the particles hand their geometry to the renderer themselves.
    if (options.canvases) runtime.AddSystem<engine::ui::UiCanvasSystem>();
    if (options.renderTo) runtime.AddSystem<engine::RenderSystem>(options.renderTo);
    if (options.particles) engine::ParticleSimulator::Obtain();
    // Last: a frame's preference writes are handed to the disk once everything else has run.
    if (options.commitPreferences) runtime.AddSystem<engine::PreferenceCommitter>();
    // After everything else, so that it sees what the frame has already cost.
    if (options.readAhead) runtime.AddSystem<engine::PendingAssetLoader>(engine::AssetDatabase::Instance());
}

}  // namespace SDK
