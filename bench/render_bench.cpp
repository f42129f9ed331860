// Renderer costs: building and submitting a busy frame, and a window's start to its first frame.
// `render_bench --sample-screenshot FILE` renders the sample scene once and writes it as PNG.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with alpha fixed at 1, so 0xffb3c6 becomes about (1,
// 0.70, 0.78). Bits above the lowest 24 are ignored.
glm::vec4 hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, 1.f};
}

// Rounded rectangle with soft edges, white, for UI quads.
Bitmap roundedRect(int w, int h, float radius) {
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The added half samples the middle of the pixel, which keeps the shape symmetric
            // about the image centre.
            glm::vec2 p(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f);
            glm::vec2 q = glm::abs(p) - glm::vec2(w * 0.5f - radius, h * 0.5f - radius);
            // Signed distance to the outline, negative inside. In a 64 x 64 image with radius 24,
            // pixel (0, 0) has q = (23.5, 23.5), so d is about 33.2 - 24 = 9.2 and it lies
            // outside; pixel (63, 32) has q = (23.5, -7.5), so d is -0.5.
            float d = glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - radius;
            // Turns distance into a ramp one pixel wide: -0.5 or less is opaque, 0 is half
            // covered, 0.5 or more is clear.
            float a = glm::clamp(0.5f - d, 0.f, 1.f);
            img.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255)});
        }
    return img;
}

// Meshes, materials and UI pictures the scenes use; they outlive the runtimes.
struct Library {
    // Held by unique_ptr so that the raw pointers handed out stay valid when a vector grows.
    // Entries are added and not removed.
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Texture>> textures;
    Bitmap pill = roundedRect(64, 64, 24);

    // Makes a new mesh on each call, even for equal parameters. A caller that wants several
    // renderers to share one must keep the returned pointer.
    const Mesh* mesh(const MeshParams& p) {
        meshes.push_back(std::make_unique<Mesh>(p));
        return meshes.back().get();
    }
    // The material stores no ownership of tex here; the textures vector above keeps those alive.
    // Without a texture the albedo slot is left untouched.
    Material* material(unsigned rgb, const Texture* tex = nullptr) {
        materials.push_back(std::make_unique<Material>());
        Material* m = materials.back().get();
        m->SetMainColor(hex(rgb));
        if (tex) m->SetTexture(Material::kAlbedoMap, tex);
        return m;
    }
};

// Built on the first call, which is also when the pill picture is drawn, and kept until the
// program exits. Scenes can therefore be created and destroyed repeatedly around the same meshes
// and materials.
Library& library() {
    static Library lib;
    return lib;
}

// Position and rotation are relative to parent, which lets the car's parts follow one node. The
// renderer receives bare pointers, so mesh and mat must outlive the scene; those from library()
// do.
Node* place(Runtime& rt, Node* parent, const Mesh* mesh, const Material* mat, glm::vec3 pos, glm::vec3 euler = {0, 0, 0},
            bool shadow = true) {
    Node* n = rt.GetScene().CreateNode("Part", parent);
    n->SetLocalPosition(pos);
    n->SetLocalEulerAngles(euler);
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetSharedMesh(mesh);
    r->SetSharedMaterial(mat);
    r->m_CastShadows = shadow;
    return n;
}

// Draws count quads in rows of 20, each 22 wide on a step of 26. With 200 quads the last one
// starts at (504, 244) and ends at x 526, inside the 540-wide window the benchmarks use. The owner
// sets image before the first frame is built.
struct QuadGrid : UiDrawSource {
    int count = 200;
    const Bitmap* image = nullptr;
    void BuildUiDrawList(UiDrawList& list) override {
        // The v coordinate runs against y: the corners with the smaller y take v = 1.
        const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < count; ++i) {
            float x = 10.f + (i % 20) * 26.f, y = 10.f + (i / 20) * 26.f;
            const glm::vec2 c[4] = {{x, y}, {x + 22, y}, {x + 22, y + 22}, {x, y + 22}};
            list.AddQuad(image, 0, c, uv, {1, 1, 1, 0.8f});
        }
    }
};

// 300 renderers over 3 meshes and 4 materials, seen from a level camera.
void buildBusyScene(Runtime& rt) {
    Library& lib = library();
    // Static, so the library gains these meshes and the materials below only once. The benchmark
    // library may call a benchmark function several times while it settles on an iteration count,
    // and each call builds the scene again.
    static const Mesh* meshes[3] = {lib.mesh({.primitive = MeshPrimitive::RoundedBox, .size = {0.6f, 0.6f, 0.6f}}),
                                    lib.mesh({.primitive = MeshPrimitive::Sphere, .radius = 0.3f}),
                                    lib.mesh({.primitive = MeshPrimitive::Capsule, .radius = 0.2f, .height = 0.8f})};
    static const Material* mats[4] = {lib.material(0xffb3c6), lib.material(0xa0d8ef), lib.material(0xfff1a8), lib.material(0xb9f2c8)};
    Node* cam = rt.GetScene().CreateNode("Main Camera");
    cam->SetPosition({0, 14, -14});
    cam->LookAt({0, 0, 0});
    cam->AddComponent<Camera>();
    // The mesh changes with every node and the material with every third, so all 12 pairings
    // occur, 25 times each. Node 7 gets mesh 1 and material 2 and stands at x -2.4, z -6.
    for (int i = 0; i < 300; ++i)
        place(rt, nullptr, meshes[i % 3], mats[(i / 3) % 4], {(i % 20) * 0.8f - 8.f, 0.3f, (i / 20) * 0.8f - 6.f});
}

void buildSampleScene(Runtime& rt) {
    Library& lib = library();
    // The plain pointer is taken from the unique_ptr, not from the vector slot, so adding the
    // second texture below doesn't invalidate it.
    auto* stripes = lib.textures.emplace_back(std::make_unique<Texture>()).get();
    stripes->pattern = TexturePattern::Stripes;
    stripes->color = hex(0xffffff);
    stripes->color2 = hex(0xffd9e0);
    stripes->count = 6;
    // Generate comes after the pattern, colours and count have been filled in, since it takes no
    // arguments and has only these fields to work from.
    stripes->Generate();
    auto* dots = lib.textures.emplace_back(std::make_unique<Texture>()).get();
    dots->pattern = TexturePattern::Dots;
    dots->color = hex(0xffffff);
    dots->color2 = hex(0xfff3c4);
    dots->count = 4;
    dots->fill = 0.45f;
    dots->Generate();

    Node* camNode = rt.GetScene().CreateNode("Main Camera");
    camNode->SetPosition({0, 12.5f, -9.5f});
    camNode->LookAt({0, 0.f, 1.2f});
    Camera* cam = camNode->AddComponent<Camera>();
    cam->m_FieldOfView = 50.f;
    cam->m_BackgroundColor = hex(0xdff3fb);
    Node* sun = rt.GetScene().CreateNode("Sun");
    sun->SetEulerAngles({55, -35, 0});
    sun->AddComponent<DirectionalLight>();

    const Material* grass = lib.material(0xc8ecc0);
    const Material* path = lib.material(0xfdf2dc);
    // A height of 0.6 with an offset of -0.3 puts the top of the grass at y 0, the level on which
    // the other pieces are placed.
    place(rt, nullptr, lib.mesh({.primitive = MeshPrimitive::RoundedBox, .size = {8.4f, 0.6f, 13}, .cornerRadius = 0.3f, .offset = {0, -0.3f, 0}}),
          grass, {0, 0, 0}, {}, false);
    // The path's top is at 0.02 + 0.05 = 0.07, slightly above the grass, so the two surfaces don't
    // coincide and flicker.
    place(rt, nullptr, lib.mesh({.primitive = MeshPrimitive::RoundedBox, .size = {2.2f, 0.1f, 11}, .cornerRadius = 0.05f}), path,
          {0, 0.02f, 0.5f}, {}, false);

    // Two open crates with a few items each.
    const Mesh* crate = lib.mesh({.primitive = MeshPrimitive::RoundedBox, .size = {1.6f, 0.8f, 1.6f}, .cornerRadius = 0.12f, .offset = {0, 0.4f, 0}});
    const Material* crateMats[2] = {lib.material(0xffc2d1, stripes), lib.material(0xa8dcf0, dots)};
    place(rt, nullptr, crate, crateMats[0], {-2.3f, 0, -0.6f}, {0, 12, 0});
    place(rt, nullptr, crate, crateMats[1], {2.3f, 0, -0.6f}, {0, -10, 0});
    const Mesh* ball = lib.mesh({.primitive = MeshPrimitive::Sphere, .radius = 0.32f});
    const Mesh* donut = lib.mesh({.primitive = MeshPrimitive::Torus, .radius = 0.3f, .tubeRadius = 0.13f});
    const Mesh* cone = lib.mesh({.primitive = MeshPrimitive::Cone, .radius = 0.3f, .height = 0.7f, .offset = {0, 0.35f, 0}});
    const Material* itemMats[4] = {lib.material(0xffe08a), lib.material(0xff9fb2), lib.material(0xb5e48c), lib.material(0xcdb4f5)};
    // With radius 0.32 the ball reaches from 0.73 to 1.37, so it dips just below the crate's top
    // at 0.8 and shows above it.
    place(rt, nullptr, ball, itemMats[0], {-2.5f, 1.05f, -0.5f});
    place(rt, nullptr, donut, itemMats[1], {-2.0f, 0.95f, -0.8f}, {70, 0, 20});
    place(rt, nullptr, ball, itemMats[3], {2.1f, 1.05f, -0.4f});
    // Loose items waiting on the grass, one lifted as if dragged.
    place(rt, nullptr, donut, itemMats[1], {-1.0f, 0.15f, 1.8f}, {90, 0, 0});
    place(rt, nullptr, cone, itemMats[2], {0.9f, 0, 2.6f});
    // The height equals the ball's radius, so it just touches the grass. The cones need no such
    // lift because their mesh is offset by half its height.
    place(rt, nullptr, ball, itemMats[0], {-0.2f, 0.32f, 3.6f});
    place(rt, nullptr, ball, itemMats[3], {0.6f, 1.6f, 0.6f});
    place(rt, nullptr, cone, itemMats[2], {-1.8f, 0, 4.2f}, {0, 0, 0});

    // A little car: rounded body, cabin, four wheels.
    Node* car = rt.GetScene().CreateNode("Car");
    // The parts below are children of this node and use local positions, so moving or turning it
    // carries the whole car along.
    car->SetPosition({2.0f, 0, 3.4f});
    car->SetEulerAngles({0, -25, 0});
    const Material* carPaint = lib.material(0xff8fa3);
    place(rt, car, lib.mesh({.primitive = MeshPrimitive::RoundedBox, .size = {1.2f, 0.5f, 2.0f}, .cornerRadius = 0.2f}), carPaint, {0, 0.45f, 0});
    place(rt, car, lib.mesh({.primitive = MeshPrimitive::RoundedBox, .size = {1.0f, 0.45f, 1.0f}, .cornerRadius = 0.18f}),
          lib.material(0xf4fbff), {0, 0.85f, -0.1f}, {}, false);
    // The quarter turn about z lays the cylinder's axis along x, as an axle. Placed at y 0.22, its
    // own radius, each wheel touches the ground.
    const Mesh* wheel = lib.mesh({.primitive = MeshPrimitive::Cylinder, .radius = 0.22f, .height = 0.18f, .rotation = {0, 0, 90}});
    const Material* tyre = lib.material(0x6d6a86);
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.62f, 0.62f}) place(rt, car, wheel, tyre, {x, 0.22f, z}, {}, false);

    // Round trees at the back.
    const Mesh* trunk = lib.mesh({.primitive = MeshPrimitive::Cylinder, .radius = 0.12f, .height = 0.8f, .offset = {0, 0.4f, 0}});
    const Mesh* crown = lib.mesh({.primitive = MeshPrimitive::Sphere, .radius = 0.7f});
    const Material* bark = lib.material(0xc9a27e);
    const Material* leaves = lib.material(0x8fd694);
    for (float x : {-3.2f, -1.7f, 1.8f, 3.3f}) {
        place(rt, nullptr, trunk, bark, {x, 0, 6.0f});
        // The crown spans y 0.6 to 2.0 and so covers the top 0.2 of the trunk, leaving no gap
        // between them.
        place(rt, nullptr, crown, leaves, {x, 1.3f, 6.0f});
    }
    // Characters: capsule bodies with round heads.
    const Mesh* body = lib.mesh({.primitive = MeshPrimitive::Capsule, .radius = 0.28f, .height = 0.9f, .offset = {0, 0.45f, 0}});
    const Mesh* head = lib.mesh({.primitive = MeshPrimitive::Sphere, .radius = 0.24f});
    const Material* skin = lib.material(0xffe0c7);
    const unsigned shirts[3] = {0x9ad0f5, 0xffd37a, 0xc7b8ff};
    const glm::vec3 spots[3] = {{-2.1f, 0, 2.3f}, {-3.0f, 0, 3.6f}, {3.1f, 0, 1.6f}};
    for (int i = 0; i < 3; ++i) {
        // Each character gets a shirt material of its own, while body, head and skin are shared by
        // all three.
        place(rt, nullptr, body, lib.material(shirts[i]), spots[i]);
        place(rt, nullptr, head, skin, spots[i] + glm::vec3(0, 1.12f, 0), {}, false);
    }
}

// A top pill and a round button, the shapes the HUD draws (text comes from the UI canvas).
struct SampleUi : UiDrawSource {
    // Screen size in pixels, set by the owner before a frame is drawn, because the quads are
    // placed from its centre and top edge.
    glm::vec2 screen;
    void BuildUiDrawList(UiDrawList& list) override {
        const Bitmap* pill = &library().pill;
        // r holds x, y, width and height, with y growing upwards.
        auto quad = [&](glm::vec4 r, glm::vec4 color) {
            // Nine-slice-free stretch is fine for these sizes: corners stay round enough.
            const glm::vec2 c[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
            const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            list.AddQuad(pill, 0, c, uv, color);
        };
        // On a 540 x 960 screen this pill starts at (160, 874) and is centred. The next quad lies
        // inside it, inset by 10 and 8, as a bar filled to 60 percent of 200.
        quad({screen.x * 0.5f - 110, screen.y - 86, 220, 56}, {1, 1, 1, 0.92f});
        quad({screen.x * 0.5f - 100, screen.y - 78, 200 * 0.6f, 40}, hex(0xffb3c6));
        quad({screen.x - 84, screen.y - 86, 56, 56}, {1, 1, 1, 0.92f});
        quad({screen.x * 0.5f - 120, 60, 240, 72}, hex(0x7fd3a8));
    }
};

// A runtime with a hidden window and a renderer. Check ok before using render: it stays null when
// the platform has no graphics, and ok is also false when the renderer has none. The runtime holds
// the systems, so both raw pointers are good only as long as rt is.
struct Windowed {
    std::unique_ptr<Runtime> rt;
    SdlPlatform* platform = nullptr;
    RenderSystem* render = nullptr;
    bool ok = false;
    explicit Windowed(glm::ivec2 size) {
        // Has to run before the platform is added, since SDL reads the variable when video starts.
        // The last argument of 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        rt = std::make_unique<Runtime>(RuntimeOptions{});
        SdlPlatformOptions o;
        o.windowSize = size;
        o.hidden = true;
        o.vsync = false;
        platform = rt->AddSystem<SdlPlatform>(o);
        if (!platform->HasGraphics()) return;
        render = rt->AddSystem<RenderSystem>(platform);
        ok = render->HasGraphics();
    }
};

// Measures only the CPU side: the platform is headless and BuildFrame is called directly, without
// stepping the runtime.
void BM_BuildFrame300Meshes200UiQuads(benchmark::State& state) {
    Runtime rt;
    auto* platform = rt.AddSystem<HeadlessPlatform>(glm::ivec2{540, 960});
    auto* render = rt.AddSystem<RenderSystem>(platform);
    buildBusyScene(rt);
    QuadGrid ui;
    ui.image = &library().pill;
    render->AddUiSource(&ui);
    for (auto _ : state) {
        render->BuildFrame();
        benchmark::DoNotOptimize(render->Queue().Views().data());
    }
    // Read after the loop, so these describe the renderer's state after the last frame built.
    state.counters["mesh_batches"] = render->Stats().meshDrawCalls;
    state.counters["ui_draw_calls"] = render->Stats().uiDrawCalls;
    // 300 meshes plus 200 quads.
    state.counters["elements"] = 500;
}
BENCHMARK(BM_BuildFrame300Meshes200UiQuads)->Unit(benchmark::kMillisecond);

void BM_BuildAndSubmitFrameOffscreen(benchmark::State& state) {
    Windowed w({540, 960});
    if (!w.ok) {
        state.SkipWithError("no GL context under the offscreen driver");
        return;
    }
    buildBusyScene(*w.rt);
    QuadGrid ui;
    ui.image = &library().pill;
    w.render->AddUiSource(&ui);
    // One untimed step keeps first-frame work out of the measured loop.
    w.rt->Step();
    for (auto _ : state) w.rt->Step();
    state.counters["draw_calls"] = w.render->Stats().drawCalls;
    state.counters["elements"] = 500;
}
// Process CPU time includes worker threads, which a software GL driver uses for drawing. Real time
// decides how many iterations run.
BENCHMARK(BM_BuildAndSubmitFrameOffscreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_WindowStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        // Lives inside the loop body, so creating the window and context, drawing one frame of an
        // empty scene, reading it back and tearing everything down are all timed.
        Windowed w({540, 960});
        if (!w.ok) {
            state.SkipWithError("no GL context under the offscreen driver");
            return;
        }
        w.rt->Step();
        benchmark::DoNotOptimize(w.render->ReadPixels().pixels.data());
    }
}
BENCHMARK(BM_WindowStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Returns the process exit code: 0 once the picture is saved, 1 when there are no graphics or
// saving fails.
int writeSample(const std::string& file) {
    Windowed w({540, 960});
    if (!w.ok) return 1;
    buildSampleScene(*w.rt);
    SampleUi ui;
    ui.screen = glm::vec2(w.platform->ScreenSize());
    w.render->AddUiSource(&ui);
    w.rt->RunFrames(2);
    return w.render->SaveScreenshot(file) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Looked for before the benchmark library parses the arguments, so a screenshot run starts no
    // benchmarks. The bound i + 1 < argc guarantees a file name follows; a flag given last is
    // passed on to the library instead.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--sample-screenshot") == 0) return writeSample(argv[i + 1]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
