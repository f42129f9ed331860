/*
 * Builds a small but complete scene for the input tests and offers short helpers to touch it. A
 * temporary content root is written first and made the asset root, then the constructor adds the
 * game systems, managers, camera and canvas on top of CoreTestWorld, with the input manager last.
 * Tests inject pointer events through the helpers and then run frames, which carry the touches
 * through the UI to the manager. The content root is a process-wide setting and its folder is
 * named after the running test, so only one world may exist at a time.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/CameraManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameSystems.h"
#include "game/core/HapticManager.h"
#include "game/core/SoundManager.h"
#include "game/core/StorageManager.h"
#include "game/input/InputHandler.h"
#include "game/input/InputManager.h"
#include "game/ui/MainCanvas.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_test {

// A content root of its own for one test: config/GameConfig.json with the given sections,
// and the real pop sound so that the grab feedback has a clip to play.
struct InputConfigRoot {
    // Owned by this object: created in the constructor and deleted with its contents in the
    // destructor.
    std::filesystem::path dir;
    explicit InputConfigRoot(const std::string& inputSection = "{}") {
        namespace fs = std::filesystem;
        // Test information exists only while a test is running, so this object cannot be created
        // as a global.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterized tests contain slashes, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes that run in parallel out of each other's folder.
        dir = fs::temp_directory_path() / ("tt_input_" + name + "_" + std::to_string(::getpid()));
        // Removes what an aborted run may have left, so that the folder starts out empty.
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        fs::create_directories(dir / "sounds");
        fs::copy_file(fs::path(TT_CONTENT_DIR) / "sounds" / "pop.wav", dir / "sounds" / "pop.wav");
        // The section is pasted in as it is, so it must be a valid JSON object. The stream is a
        // temporary that is flushed and closed at the end of this statement, before the root is
        // switched to the folder.
        std::ofstream(dir / "config" / "GameConfig.json") << R"({"type": "GameConfig", "Input": )" << inputSection
                                                          << R"(, "Audio": {"PopSound": "sounds/pop.wav"},
            "GamePlay": {"InputData": {"CheckingDistance": 40, "Interactable": {"LayerMask": 256},
                                       "Overlay": {"LayerMask": 512}}}})";
        engine::Assets::SetRoot(dir);
    }
    ~InputConfigRoot() {
        // Cleared first so that assets loaded from this root do not carry over to the next test.
        // The root is then pointed elsewhere before the folder is deleted.
        engine::Assets::Database().Clear();
        engine::Assets::SetRoot(".");
        std::filesystem::remove_all(dir);
    }
};

// The input path as the main scene lays it out: a main canvas with a full-screen transparent
// input surface and, above it, a "Popup" panel over the top quarter of the screen that takes
// the touches there; the input manager; a camera 10 units above the origin looking straight down.
// Screen 1080x1920 without a platform density, so 320 pixels make one inch.
struct InputTestWorld : CoreTestWorld {
    // Holds only while the platform reports no density and the fallback of 320 applies.
    static constexpr float k_Inch = 320.f;
    // The layer numbers match the masks in the config above: 1 << 8 is 256 for Interactable and 1
    // << 9 is 512 for Overlay. Change them together.
    static constexpr int k_InteractableLayer = 8;
    static constexpr int k_OverlayLayer = 9;

    // Being a member, it is constructed before the constructor body runs, so the config file is in
    // place when the systems and managers are added.
    InputConfigRoot config;
    // The pointers from here on do not own anything; they are shortcuts to objects held by the
    // runtime and the scene.
    engine::ui::UiEventSystem* events = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::Node* canvasNode = nullptr;
    engine::ui::CanvasScaler* scaler = nullptr;
    engine::Node* surface = nullptr;
    engine::Node* popup = nullptr;
    SDK::InputLogic::InputManager* input = nullptr;
    engine::Camera* camera = nullptr;
    SDK::SoundManager* sound = nullptr;

    explicit InputTestWorld(const std::string& inputSection = "{}") : config(inputSection) {
        // Set before the systems and the input manager are created, because the manager measures
        // the screen when it starts up.
        platform->SetScreenSize({1080, 1920});
        SDK::GameSystems::Add(runtime, {.walkers = false, .canvases = false, .particles = false});
        events = runtime.Get<engine::ui::UiEventSystem>();
        audio = runtime.Get<engine::AudioSystem>();

        Root("StorageManager")->AddComponent<SDK::Savings::StorageManager>();
        Root("HapticManager")->AddComponent<SDK::HapticManager>();
        auto soundNode = std::make_unique<engine::Node>("SoundManager");
        sound = soundNode->AddComponent<SDK::SoundManager>();
        for (const char* name : {"Music Source", "Sound Source", "UI Sound Source"})
            soundNode->CreateChild(name)->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
        // Called once the three source children exist and while the node is still outside the
        // scene, so the references are set before the scene adopts it. The camera and the canvas
        // below follow the same order.
        sound->setRefs();
        Scene().Adopt(std::move(soundNode));

        auto cameras = std::make_unique<engine::Node>("CameraManager");
        auto* manager = cameras->AddComponent<CameraManager>();
        engine::Node* cameraNode = cameras->CreateChild("Main Camera");
        camera = cameraNode->AddComponent<engine::Camera>();
        cameraNode->SetPosition({0.f, 10.f, 0.f});
        cameraNode->SetEulerAngles({90.f, 0.f, 0.f});
        manager->setRefs();
        Scene().Adopt(std::move(cameras));

        auto canvas = std::make_unique<engine::Node>("MainCanvas");
        canvas->AddComponent<engine::ui::RectTransform>()->Stretch();
        canvas->AddComponent<engine::ui::Canvas>();
        scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
        auto* mainCanvas = canvas->AddComponent<SDK::Ui::MainCanvas>();
        surface = canvas->CreateChild("InputSurface");
        surface->AddComponent<engine::ui::RectTransform>()->Stretch();
        // An alpha of 0 keeps the surface invisible, yet touches still land on it.
        surface->AddComponent<engine::ui::Image>()->SetColor({1.f, 1.f, 1.f, 0.f});
        surface->AddComponent<SDK::InputLogic::InputHandler>();
        popup = canvas->CreateChild("Popup");
        auto* popupRect = popup->AddComponent<engine::ui::RectTransform>();
        // With a size delta of zero the panel fills its anchors exactly: the full width, and y
        // from 1440 to 1920 on this screen.
        popupRect->SetAnchors({0.f, 0.75f}, {1.f, 1.f});
        popupRect->SetSizeDelta({0.f, 0.f});
        popup->AddComponent<engine::ui::Image>();
        mainCanvas->setRefs();
        // Taken before the move below, which leaves the unique_ptr empty.
        canvasNode = canvas.get();
        Scene().Adopt(std::move(canvas));

        // Added last, when the config, camera and canvas it may need are already in place.
        input = Root("InputManager")->AddComponent<SDK::InputLogic::InputManager>();
    }

    // A point on the screen inside the popup panel (above the input surface).
    static glm::vec2 OverPopup() { return {540.f, 1800.f}; }
    // Drops the depth and keeps the pixel position, ready to be passed to Press or Move.
    glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    // Without a parent the box gets a root node of its own. The layer decides which of the
    // config's masks it falls under.
    engine::BoxCollider* Box(const char* name, glm::vec3 position, glm::vec3 size, int layer, engine::Node* parent = nullptr) {
        engine::Node* n = parent ? parent->CreateChild(name) : Root(name);
        n->SetLayer(layer);
        n->SetPosition(position);
        auto* box = n->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // These helpers only inject the event; run a Frame before checking its effect. The id tells
    // fingers apart, so a press, its moves and its release must use the same one.
    void Press(glm::vec2 p, int id = 0) { platform->Inject({engine::PointerEvent::Type::Down, id, p}); }
    void Move(glm::vec2 p, int id = 0) { platform->Inject({engine::PointerEvent::Type::Move, id, p}); }
    void Release(glm::vec2 p, int id = 0) { platform->Inject({engine::PointerEvent::Type::Up, id, p}); }
    void Cancel(glm::vec2 p, int id = 0) { platform->Inject({engine::PointerEvent::Type::Cancel, id, p}); }
    void Frame(int count = 1) { runtime.RunFrames(count); }
};

// Counts physics steps, so that per-step events can be compared with the number of steps.
class FixedStepCounter : public engine::Behaviour {
public:
    // Counts from zero for the whole life of the component, so compare two readings to get the
    // steps of a period.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

}  // namespace tt_test
