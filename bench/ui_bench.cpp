/*
 * Times the canvas UI at several depths: building the draw list, packing sprites into an atlas,
 * drawing whole frames and finding the element under a point. All but the atlas case use the same
 * 200-element scene, built once before the timed loop. The headless cases call the canvas and
 * event code directly without stepping the runtime, while the drawn case steps it so that the
 * canvas system and renderer do the work.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvasSystem.h"
#include "engine/ui/UiEventSystem.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::CanvasScaler;
using engine::ui::RectTransform;
using engine::ui::Sprite;
using engine::ui::Text;
using engine::ui::UiCanvasSystem;
using engine::ui::UiEventSystem;
using UiImage = engine::ui::Image;

namespace {

// 200 elements as a screen has them: 40 panels, each with a sliced button background, a
// radial-filled icon ring, a short label, a slot image and an empty container.
struct UiScene {
    Runtime runtime;
    Platform* platform = nullptr;
    RenderSystem* render = nullptr;
    Canvas* canvas;
    // The images below receive plain pointers to these two sprites, so the scene object owns them
    // for as long as it is measured.
    std::unique_ptr<Sprite> rounded = Sprite::RoundedRect(96, 96, 28);
    std::unique_ptr<Sprite> ring = Sprite::Ring(96, 14);
    // Headless, or drawn by the renderer into a hidden offscreen window of half the size.
    explicit UiScene(bool windowed = false) {
        if (windowed) {
            // Must come before the platform is added, because SDL picks its driver when video
            // starts. The last argument of 1 replaces any driver already set in the environment.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            SdlPlatformOptions o;
            o.windowSize = {540, 960};
            o.hidden = true;
            o.vsync = false;
            platform = runtime.AddSystem<SdlPlatform>(o);
            render = runtime.AddSystem<RenderSystem>(platform);
            // Added only for the drawn scene. The headless benchmarks call the static BuildCanvas
            // themselves or only cast rays.
            runtime.AddSystem<UiCanvasSystem>();
        } else {
            platform = runtime.AddSystem<HeadlessPlatform>(glm::ivec2{1080, 1920});
        }
        Node* root = runtime.GetScene().CreateNode("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        // Each pass adds five nodes: the panel and its button, ring, label and slot. Forty passes
        // give the 200 elements, not counting the canvas root.
        for (int p = 0; p < 40; ++p) {
            Node* panel = root->CreateChild("Panel");
            auto* prt = panel->AddComponent<RectTransform>();
            // With both anchors at the same corner, positions are measured from that corner and
            // the size delta is the panel's full size.
            prt->SetAnchors({0, 0}, {0, 0});
            // Cells are 270 x 192, which divides 1080 x 1920 into 4 columns and 10 rows; 135 and
            // 96 are half a cell. Panel 5 lands at (405, 288). At 250 x 170 a panel leaves gaps of
            // 20 and 22 to its neighbours.
            prt->SetAnchoredPosition({135.f + 270.f * (p % 4), 96.f + 192.f * (p / 4)});
            prt->SetSizeDelta({250, 170});
            panel->AddComponent<CanvasGroup>();
            Node* bg = panel->CreateChild("Button");
            bg->AddComponent<RectTransform>()->Stretch();
            auto* img = bg->AddComponent<UiImage>();
            img->SetSprite(rounded.get());
            img->SetType(UiImage::eType::Sliced);
            img->SetColor({0.78f, 0.9f, 0.85f, 1});
            bg->AddComponent<Button>();
            Node* icon = panel->CreateChild("Ring");
            auto* irt = icon->AddComponent<RectTransform>();
            irt->SetSizeDelta({80, 80});
            irt->SetAnchoredPosition({-70, 0});
            auto* ii = icon->AddComponent<UiImage>();
            ii->SetSprite(ring.get());
            ii->SetType(UiImage::eType::Filled);
            // Runs from 0.30 to 0.69, so no two rings have the same fill.
            ii->SetFillAmount(0.3f + 0.01f * p);
            Node* label = panel->CreateChild("Label");
            auto* lrt = label->AddComponent<RectTransform>();
            lrt->SetSizeDelta({140, 60});
            lrt->SetAnchoredPosition({40, 0});
            label->AddComponent<Text>()->SetText("Level " + std::to_string(p + 1));
            Node* slot = panel->CreateChild("Slot");
            auto* srt = slot->AddComponent<RectTransform>();
            srt->SetSizeDelta({30, 30});
            srt->SetAnchoredPosition({100, 60});
            slot->AddComponent<UiImage>();
        }
    }
};

void BM_UiLayoutAndDrawList200(benchmark::State& state) {
    UiScene scene;
    UiDrawList list;
    for (auto _ : state) {
        // Emptied on each pass so that the list holds one canvas; otherwise it would grow with the
        // iteration count and the counters below would too.
        list.Clear();
        UiCanvasSystem::BuildCanvas(*scene.canvas, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
    // Counts pages of the shared atlas, not of one made for this benchmark.
    state.counters["atlas_pages"] = static_cast<double>(engine::ui::SpriteAtlas::Shared().PageCount());
}
BENCHMARK(BM_UiLayoutAndDrawList200)->Unit(benchmark::kMicrosecond);

// Packing a screen's worth of sprite pictures (32 to 160 pixels) into a fresh atlas.
void BM_SpriteAtlasPack100(benchmark::State& state) {
    std::vector<engine::Bitmap> pictures;
    // The remainder is 0 to 128, giving sides of 32 to 160. Picture 3 is 143 x 62. Neither factor
    // shares a divisor with 129, so no width or height repeats within the 100 pictures.
    for (int i = 0; i < 100; ++i) pictures.emplace_back(32 + (i * 37) % 129, 32 + (i * 53) % 129, glm::u8vec4(200));
    int pages = 0, rows = 0;
    for (auto _ : state) {
        // A new atlas each time makes every Add start from the same empty state; its construction
        // and destruction are timed too.
        engine::ui::SpriteAtlas atlas;
        for (const auto& p : pictures) benchmark::DoNotOptimize(atlas.Add(p));
        pages = atlas.PageCount();
        rows = atlas.PageImage(pages - 1)->height;
    }
    state.counters["pages"] = pages;
    state.counters["last_page_rows"] = rows;
}
BENCHMARK(BM_SpriteAtlasPack100)->Unit(benchmark::kMicrosecond);

// The same screen drawn: build, regroup and submit to the GPU (llvmpipe here, so compare the
// draw calls and the ratio between runs rather than the time itself).
void BM_UiFrameOffscreen200(benchmark::State& state) {
    UiScene scene(true);
    if (!scene.render || !scene.render->HasGraphics()) {
        state.SkipWithError("no GL context under the offscreen driver");
        return;
    }
    // The first frame is stepped outside the loop, so its one-off work isn't measured.
    scene.runtime.Step();
    for (auto _ : state) scene.runtime.Step();
    state.counters["draw_calls"] = scene.render->Stats().drawCalls;
}
// Counts CPU time of all threads, including the software renderer's, and uses wall time to choose
// the iteration count.
BENCHMARK(BM_UiFrameOffscreen200)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_UiRaycast200(benchmark::State& state) {
    UiScene scene;
    float x = 0.f;
    for (auto _ : state) {
        // Moves the point through 0, 37, 74 and so on up to 1110, the first value past 1080, then
        // back to 0. The query therefore varies over 31 positions instead of repeating one.
        x = x > 1080.f ? 0.f : x + 37.f;
        benchmark::DoNotOptimize(UiEventSystem::RaycastTop({x, 960.f}));
    }
}
BENCHMARK(BM_UiRaycast200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
