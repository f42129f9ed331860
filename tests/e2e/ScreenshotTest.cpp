// Windowed runs of the real binary under SDL's offscreen driver write screenshots of the start
// screen and of a level in play; the pictures must show the play button and the table where the
// layout puts them. The layout is read from the same content run headless in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ScratchDir.h"

namespace {

using e2e::GameProcess;
using e2e::GameRun;
using e2e::ScratchDir;

constexpr int k_Width = 540;
constexpr int k_Height = 960;
// The longest shipped level, so the windowed run is surely still playing it when it stops.
constexpr int k_Level = 4;

const GameProcess::Environment k_Offscreen = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};

void seedLevel(const std::string& dataDir, int level) {
    engine::Log::SetPrinting(false);
    {
        engine::PreferenceStore store(dataDir);
        store.SetInt("LevelSaving", level);
    }
    engine::Log::SetPrinting(true);
}

engine::Node* findNode(engine::Node* root, const std::string& name) {
    engine::Node* found = nullptr;
    root->VisitDepthFirst(false, [&](engine::Node& n) {
        if (n.Name() == name) found = &n;
        return found == nullptr;
    });
    return found;
}

engine::Node* findInScene(engine::Runtime& runtime, const std::string& name) {
    for (const auto& root : runtime.GetScene().Roots())
        if (engine::Node* n = findNode(root.get(), name)) return n;
    return nullptr;
}

// Screen points (bottom-left origin) and the colour a person would see there.
struct Expected {
    std::vector<glm::vec2> points;
    glm::vec4 color{0.f};
};

// The play button: a grid over its rectangle, in its sprite's colour.
Expected playButtonLayout(engine::Runtime& runtime) {
    Expected e;
    engine::Node* button = findInScene(runtime, "ButtonPlay");
    if (!button) {
        ADD_FAILURE() << "the start screen has no ButtonPlay";
        return e;
    }
    auto* image = button->GetComponent<engine::ui::Image>();
    e.color = image->Color() * (image->GetSprite() ? image->GetSprite()->m_Color : glm::vec4(1.f));
    engine::ui::UiRect rect = button->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 3; ++j) e.points.push_back({rect.x + rect.width * 0.1f * float(i), rect.y + rect.height * 0.25f * float(j)});
    return e;
}

// The tray of the level's table: a grid over the inner part of its drawn floor, projected by the
// main camera, in the floor's material colour.
Expected trayLayout(engine::Runtime& runtime) {
    Expected e;
    engine::Node* tray = findInScene(runtime, "Tray");
    engine::Camera* camera = engine::Camera::Main();
    if (!tray || !camera) {
        ADD_FAILURE() << "no active level with a Tray, or no main camera";
        return e;
    }
    auto* renderer = tray->GetComponent<engine::MeshRenderer>();
    e.color = renderer->SharedMaterial(0)->Color();
    engine::Bounds drawn = renderer->WorldBounds();
    for (int i = 2; i <= 8; ++i)
        for (int j = 2; j <= 8; ++j) {
            glm::vec3 world(glm::mix(drawn.min.x, drawn.max.x, 0.1f * float(i)), drawn.min.y, glm::mix(drawn.min.z, drawn.max.z, 0.1f * float(j)));
            glm::vec3 screen = camera->WorldToScreenPoint(world);
            if (screen.z > 0.f) e.points.push_back(glm::vec2(screen));
        }
    return e;
}

bool near(glm::u8vec4 pixel, glm::vec4 color, int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - int(std::lround(color[c] * 255.f))) > tolerance) return false;
    return true;
}

// Share of `points` whose pixel is within `tolerance` of the expected colour.
double matching(const engine::Bitmap& shot, const Expected& e, int tolerance) {
    if (e.points.empty()) return 0.0;
    int hits = 0;
    for (glm::vec2 p : e.points) {
        int x = int(p.x), row = shot.height - 1 - int(p.y);  // the file's rows run from the top
        if (x < 0 || row < 0 || x >= shot.width || row >= shot.height) continue;
        if (near(shot.At(x, row), e.color, tolerance)) ++hits;
    }
    return double(hits) / double(e.points.size());
}

int distinctColours(const engine::Bitmap& shot) {
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < shot.height; y += 7)
        for (int x = 0; x < shot.width; x += 7) {
            glm::u8vec4 c = shot.At(x, y);
            std::uint32_t key = (std::uint32_t(c.r) >> 3 << 10) | (std::uint32_t(c.g) >> 3 << 5) | (std::uint32_t(c.b) >> 3);
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        }
    return int(seen.size());
}

struct Layout {
    Expected button;
    Expected tray;
};

// Runs the content headless in this process at the window's size, with the same stored level.
Layout readLayout(const ScratchDir& dir) {
    Layout layout;
    const std::string data = dir.File("layout-data");
    seedLevel(data, k_Level);
    app::App game(TT_CONTENT_DIR);
    engine::Log::SetPrinting(false);
    int status = game.Run({"--headless", "--window", std::to_string(k_Width) + "x" + std::to_string(k_Height), "--frames", "60", "--seed", "3",
                           "--data-dir", data});
    engine::Log::SetPrinting(true);
    EXPECT_EQ(status, 0);
    if (!game.GetRuntime()) return layout;
    layout.button = playButtonLayout(*game.GetRuntime());
    layout.tray = trayLayout(*game.GetRuntime());
    return layout;
}

// A windowed run that stops after `frames` and writes its last frame; false when this machine
// has no offscreen GL at all.
bool shoot(const ScratchDir& dir, const std::string& name, std::vector<std::string> extra, engine::Bitmap& shot, GameRun& run) {
    const std::string data = dir.File(name + "-data");
    seedLevel(data, k_Level);
    std::vector<std::string> args = {"--window", std::to_string(k_Width) + "x" + std::to_string(k_Height), "--seed", "3",
                                     "--screenshot", dir.File(name + ".png"), "--data-dir", data, "--content", TT_CONTENT_DIR};
    args.insert(args.end(), extra.begin(), extra.end());
    run = GameProcess::Run(args, dir.Path(), k_Offscreen);
    if (run.exitStatus == 2 && run.err.find("No window could be opened") != std::string::npos) return false;
    engine::Log::SetPrinting(false);
    engine::Texture texture;
    EXPECT_TRUE(texture.LoadFile(dir.File(name + ".png"))) << run.err;
    engine::Log::SetPrinting(true);
    shot = texture.GetBitmap();
    return true;
}

}  // namespace

TEST(ScreenshotE2e, TheStartScreenShowsThePlayButtonWhereTheLayoutPutsIt) {
    ScratchDir dir;
    Layout layout = readLayout(dir);
    ASSERT_GE(layout.button.points.size(), 9u);
    engine::Bitmap shot;
    GameRun run;
    // Long enough for the opening fade on any machine; the start screen then waits for a tap.
    if (!shoot(dir, "start", {"--frames", "300"}, shot, run)) GTEST_SKIP() << "no offscreen GL here: " << run.err;
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(shot.width, k_Width);
    ASSERT_EQ(shot.height, k_Height);
    EXPECT_GT(distinctColours(shot), 12) << "the picture is nearly blank";
    // The label and icon cover part of the button; most of the grid shows its face.
    EXPECT_GE(matching(shot, layout.button, 48), 0.5);
    // The level behind the panel is not in play yet: the tray is mostly hidden.
    EXPECT_LT(matching(shot, layout.tray, 24), 0.5);
}

TEST(ScreenshotE2e, ALevelInPlayShowsTheTableAndNoStartScreen) {
    ScratchDir dir;
    Layout layout = readLayout(dir);
    ASSERT_GE(layout.tray.points.size(), 20u);
    engine::Bitmap shot;
    GameRun run;
    // The player taps play after the opening fade (under a second), then sorts items until the
    // frames run out. Frames advance wall-clock time, at most 0.1 s each, so 180 frames stay
    // short of the level's 20 s even on a loaded machine; stopping before the win is reported
    // as a loss, which is expected here.
    if (!shoot(dir, "play", {"--autoplay", "1", "--frames", "180"}, shot, run)) GTEST_SKIP() << "no offscreen GL here: " << run.err;
    EXPECT_EQ(run.out, "level " + std::to_string(k_Level) + " (item-box) failed\n") << run.err;
    EXPECT_NE(run.err.find("the run reached its frame limit"), std::string::npos) << run.err;
    ASSERT_EQ(shot.width, k_Width);
    EXPECT_GT(distinctColours(shot), 12) << "the picture is nearly blank";
    // Items lie on part of the tray; most of its floor still shows in its own colour.
    EXPECT_GE(matching(shot, layout.tray, 32), 0.4);
    EXPECT_LT(matching(shot, layout.button, 48), 0.2) << "the start screen is still showing";
}
