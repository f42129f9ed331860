#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Runtime.h"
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

// One UI quad of a given colour, optionally textured, at a pixel rectangle.
struct QuadSource : UiDrawSource {
    glm::vec4 rect;
    glm::vec4 color;
    const Bitmap* image = nullptr;
    std::uint32_t version = 0;
    void BuildUiDrawList(UiDrawList& list) override {
        const glm::vec2 c[4] = {{rect.x, rect.y}, {rect.x + rect.z, rect.y}, {rect.x + rect.z, rect.y + rect.w}, {rect.x, rect.y + rect.w}};
        const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        list.AddQuad(image, version, c, uv, color);
    }
};

struct Dots : WorldDrawSource {
    glm::vec3 at;
    void BuildWorldDrawList(WorldDrawList& list) override { list.billboards.push_back({at, 1.2f, 0.f, {1, 1, 0, 1}, nullptr, 0}); }
};

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        runtime = std::make_unique<Runtime>();
        SdlPlatformOptions o;
        o.windowSize = {160, 240};
        o.hidden = true;
        o.vsync = false;
        platform = runtime->AddSystem<SdlPlatform>(o);
        if (!platform->HasGraphics()) GTEST_SKIP() << "no GL context under the offscreen driver";
        renderer = runtime->AddSystem<RenderSystem>(platform);
        if (!renderer->HasGraphics()) GTEST_SKIP() << "the GL context cannot run the renderer";
    }

    // Reads a pixel given from the bottom-left, the way screen points are given.
    static glm::u8vec4 at(const Bitmap& img, glm::vec2 screen) {
        return img.At(static_cast<int>(screen.x), img.height - 1 - static_cast<int>(screen.y));
    }

    Node* addMesh(const std::string& name, const Mesh* mesh, const Material* mat, glm::vec3 pos) {
        Node* n = runtime->GetScene().CreateNode(name);
        n->SetPosition(pos);
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetSharedMesh(mesh);
        r->SetSharedMaterial(mat);
        return n;
    }

    std::unique_ptr<Runtime> runtime;
    SdlPlatform* platform = nullptr;
    RenderSystem* renderer = nullptr;
};

TEST_F(OffscreenRender, DrawsMeshesShadowsBillboardsAndUiWhereTheyBelong) {
    Node* camNode = runtime->GetScene().CreateNode("Main Camera");
    camNode->SetPosition({0, 3, -8});
    camNode->LookAt({0, 0.5f, 0});
    Camera* cam = camNode->AddComponent<Camera>();
    cam->m_BackgroundColor = {0.2f, 0.3f, 0.9f, 1};
    Node* sun = runtime->GetScene().CreateNode("Sun");
    sun->SetEulerAngles({50, 30, 0});
    sun->AddComponent<DirectionalLight>();

    Mesh ground(MeshParams{.primitive = MeshPrimitive::Plane, .size = {6, 1, 6}});
    Mesh box(MeshParams{.primitive = MeshPrimitive::Box});
    Mesh ball(MeshParams{.primitive = MeshPrimitive::Sphere});
    Material grey, red, green;
    grey.SetMainColor({0.8f, 0.8f, 0.8f, 1});
    red.SetMainColor({1, 0.1f, 0.1f, 1});
    green.SetMainColor({0.1f, 1, 0.1f, 1});
    for (Material* m : {&grey, &red, &green}) m->SetColor(Material::kSpecularColor, {0, 0, 0, 1});
    Node* groundNode = addMesh("Ground", &ground, &grey, {0, 0, 0});
    groundNode->GetComponent<MeshRenderer>()->m_CastShadows = false;
    addMesh("Box", &box, &red, {1.8f, 0.5f, 0});    // +X is screen right
    addMesh("Ball", &ball, &green, {-1.8f, 1.5f, 0});  // floats: its blob lies on the ground below

    QuadSource plain;
    plain.rect = {4, 4, 20, 20};
    plain.color = {1, 1, 0, 1};
    Bitmap checker(2, 2, {255, 255, 255, 255});
    checker.Set(0, 0, {0, 0, 0, 255});
    checker.Set(1, 1, {0, 0, 0, 255});
    QuadSource textured;
    textured.rect = {130, 4, 20, 20};
    textured.color = {1, 1, 1, 1};
    textured.image = &checker;
    renderer->AddUiSource(&plain);
    renderer->AddUiSource(&textured);
    Dots dots;
    dots.at = {0, 2.5f, 0};
    renderer->AddWorldSource(&dots);

    runtime->RunFrames(2);
    Bitmap img = renderer->ReadPixels();
    ASSERT_EQ(img.width, 160);
    ASSERT_EQ(img.height, 240);

    glm::vec3 boxPx = cam->WorldToScreenPoint({1.8f, 0.5f, 0});
    glm::vec3 ballPx = cam->WorldToScreenPoint({-1.8f, 1.5f, 0});
    EXPECT_GT(boxPx.x, 80.f);  // right half of the screen
    auto b = at(img, boxPx), g = at(img, ballPx);
    EXPECT_GT(b.r, 100);
    EXPECT_LT(b.g, 60);
    EXPECT_GT(g.g, 100);
    EXPECT_LT(g.r, 60);

    // Top of the screen is sky: the camera's clear colour.
    auto sky = at(img, {80, 236});
    EXPECT_NEAR(sky.r, 51, 3);
    EXPECT_NEAR(sky.b, 230, 3);

    // The ground under the floating ball is darker than ground away from it.
    auto shade = at(img, cam->WorldToScreenPoint({-1.8f, 0, 0}));
    auto open = at(img, cam->WorldToScreenPoint({-1.8f, 0, -2.5f}));
    EXPECT_LT(shade.r + 10, open.r);

    // The billboard is a yellow dot above the middle.
    auto dot = at(img, cam->WorldToScreenPoint({0, 2.5f, 0}));
    EXPECT_GT(dot.r, 180);
    EXPECT_GT(dot.g, 180);
    EXPECT_LT(dot.b, 120);

    // UI on top: the plain quad in the bottom-left corner, the checker at the bottom-right.
    auto ui = at(img, {14, 14});
    EXPECT_EQ(ui, glm::u8vec4(255, 255, 0, 255));
    auto c00 = at(img, {135, 19}), c11 = at(img, {145, 9}), c10 = at(img, {145, 19});
    EXPECT_LT(c00.r, 40);   // image pixel (0,0) is the top-left: black
    EXPECT_LT(c11.r, 40);   // (1,1) bottom-right: black
    EXPECT_GT(c10.r, 215);  // (1,0) top-right: white

    // One batch per material, and UI drawn in two calls (two textures).
    EXPECT_EQ(renderer->Stats().meshDrawCalls, 3);
    EXPECT_EQ(renderer->Stats().uiDrawCalls, 2);
}

TEST_F(OffscreenRender, ASmallerSceneIsStretchedOverTheScreenAndTheUiStaysSharp) {
    Node* camNode = runtime->GetScene().CreateNode("Main Camera");
    camNode->SetPosition({0, 3, -8});
    camNode->LookAt({0, 0.5f, 0});
    Camera* cam = camNode->AddComponent<Camera>();
    cam->m_BackgroundColor = {0.2f, 0.3f, 0.9f, 1};
    runtime->GetScene().CreateNode("Sun")->AddComponent<DirectionalLight>();
    Mesh box(MeshParams{.primitive = MeshPrimitive::Box, .size = {3, 3, 3}});
    Material red;
    red.SetMainColor({1, 0.1f, 0.1f, 1});
    red.SetColor(Material::kSpecularColor, {0, 0, 0, 1});
    addMesh("Box", &box, &red, {0, 0.5f, 0});
    // An odd-sized quad with odd corners: stretched from a half-size picture its edges would blur.
    QuadSource plain;
    plain.rect = {5, 7, 13, 11};
    plain.color = {1, 1, 0, 1};
    renderer->AddUiSource(&plain);

    runtime->RunFrames(2);
    const Bitmap full = renderer->ReadPixels();
    renderer->Settings().sceneScale = 0.5f;
    runtime->RunFrames(2);
    const Bitmap half = renderer->ReadPixels();
    ASSERT_EQ(half.width, full.width);
    ASSERT_EQ(half.height, full.height);

    // The scene covers the whole screen at either size: sky at the top, the box in the middle.
    const glm::vec3 boxPx = cam->WorldToScreenPoint({0, 0.5f, 0});
    for (const Bitmap* img : {&full, &half}) {
        EXPECT_NEAR(at(*img, {80, 236}).b, 230, 3);
        EXPECT_GT(at(*img, boxPx).r, 150);
        EXPECT_LT(at(*img, boxPx).g, 80);
    }
    // The UI quad's pixels, and the sky right beside its edges, are the same as at full size.
    for (int y = 6; y <= 18; ++y)
        for (int x = 4; x <= 18; ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            ASSERT_EQ(at(half, p), at(full, p)) << "UI pixel " << x << "," << y;
        }
    EXPECT_EQ(at(half, {6, 8}), glm::u8vec4(255, 255, 0, 255));
    EXPECT_NE(at(half, {4.5f, 8}), glm::u8vec4(255, 255, 0, 255));
}

TEST_F(OffscreenRender, ReuploadsAUiImageWhenItsVersionChanges) {
    Bitmap pic(1, 1, {255, 0, 0, 255});
    QuadSource q;
    q.rect = {0, 0, 160, 240};
    q.color = {1, 1, 1, 1};
    q.image = &pic;
    renderer->AddUiSource(&q);
    runtime->RunFrames(1);
    EXPECT_GT(renderer->ReadPixels().At(80, 120).r, 240);

    pic.Set(0, 0, {0, 0, 255, 255});
    runtime->RunFrames(1);  // same version: the uploaded copy stays
    EXPECT_GT(renderer->ReadPixels().At(80, 120).r, 240);
    q.version = 1;
    runtime->RunFrames(1);
    auto p = renderer->ReadPixels().At(80, 120);
    EXPECT_LT(p.r, 20);
    EXPECT_GT(p.b, 240);

    renderer->RemoveUiSource(&q);
    runtime->RunFrames(1);
    glm::vec4 clear = renderer->Settings().fallbackClear * 255.f + 0.5f;
    EXPECT_EQ(renderer->ReadPixels().At(80, 120), glm::u8vec4(glm::u8vec3(clear), 255));  // no source: clear colour
}

TEST_F(OffscreenRender, SaturationAndBrightnessGradeTheToonColour) {
    Node* camNode = runtime->GetScene().CreateNode("Main Camera");
    camNode->SetPosition({0, 0, -4});
    camNode->AddComponent<Camera>();
    Mesh box(MeshParams{.primitive = MeshPrimitive::Box, .size = {1.5f, 1.5f, 1.5f}});
    Material paint;
    paint.SetMainColor({0.9f, 0.2f, 0.2f, 1});
    paint.SetColor(Material::kSpecularColor, {0, 0, 0, 1});
    paint.SetColor(Material::kRimColor, {0, 0, 0, 0});
    Node* n = addMesh("Car", &box, &paint, {0, 0, 0});
    n->GetComponent<MeshRenderer>()->m_CastShadows = false;

    auto sample = [&] {
        runtime->RunFrames(1);
        return renderer->ReadPixels().At(80, 120);
    };
    Material* own = n->GetComponent<MeshRenderer>()->GetMaterial();
    own->SetFloat(Material::kSaturation, 1.f);
    auto vivid = sample();
    own->SetFloat(Material::kSaturation, 0.f);
    auto grey = sample();
    own->SetFloat(Material::kSaturation, 1.f);
    own->SetFloat(Material::kBrightness, 0.5f);
    auto dim = sample();

    EXPECT_GT(vivid.r - vivid.g, 60);
    EXPECT_LE(std::abs(grey.r - grey.g), 2);
    EXPECT_NEAR(dim.r, vivid.r / 2, 3);
}

TEST_F(OffscreenRender, ScreenshotIsWrittenAsPng) {
    runtime->RunFrames(1);
    auto dir = std::filesystem::temp_directory_path() / ("tt_render_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = (dir / "shot.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    Texture loaded;
    ASSERT_TRUE(loaded.LoadFile(file));
    EXPECT_EQ(loaded.GetBitmap().width, 160);
    EXPECT_EQ(loaded.GetBitmap().height, 240);
    EXPECT_EQ(loaded.GetBitmap().At(3, 3), renderer->ReadPixels().At(3, 3));
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// How the first frames hide the scene: no camera yet, or an opaque black over all of it.
enum class Hidden { ByNoCamera, ByBlackCover };

// A lit ball drawn by a fresh renderer after `hiddenFrames` frames in which nothing of the scene
// shows (as under the game's opening fade), a black strip of UI along the bottom.
Bitmap ballAfter(int hiddenFrames, Hidden how, bool& skipped) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Runtime runtime;
    SdlPlatformOptions o;
    o.windowSize = {96, 128};
    o.hidden = true;
    o.vsync = false;
    auto* platform = runtime.AddSystem<SdlPlatform>(o);
    auto* renderer = platform->HasGraphics() ? runtime.AddSystem<RenderSystem>(platform) : nullptr;
    skipped = !renderer || !renderer->HasGraphics();
    if (skipped) return {};
    Node* camNode = runtime.GetScene().CreateNode("Main Camera");
    camNode->SetPosition({0, 1, -4});
    camNode->LookAt({0, 0.5f, 0});
    camNode->AddComponent<Camera>()->m_BackgroundColor = {0.2f, 0.3f, 0.9f, 1};
    runtime.GetScene().CreateNode("Sun")->AddComponent<DirectionalLight>();
    Mesh ball(MeshParams{.primitive = MeshPrimitive::Sphere});
    Material green;
    green.SetMainColor({0.1f, 0.9f, 0.2f, 1});
    Node* n = runtime.GetScene().CreateNode("Ball");
    n->SetPosition({0, 0.5f, 0});
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetSharedMesh(&ball);
    r->SetSharedMaterial(&green);
    QuadSource fade;
    fade.rect = {0, 0, 96, 20};
    fade.color = {0, 0, 0, 1};
    renderer->AddUiSource(&fade);
    if (hiddenFrames > 0) {
        if (how == Hidden::ByNoCamera) camNode->SetActive(false);
        else fade.rect = {0, 0, 96, 128};
        runtime.RunFrames(hiddenFrames);
        const Bitmap ui = renderer->ReadPixels();
        const glm::vec4 clear = renderer->Settings().fallbackClear * 255.f + 0.5f;
        EXPECT_EQ(ui.At(48, 120), glm::u8vec4(0, 0, 0, 255));
        EXPECT_EQ(ui.At(48, 40), how == Hidden::ByNoCamera ? glm::u8vec4(glm::u8vec3(clear), 255) : glm::u8vec4(0, 0, 0, 255));
        // Under the cover only the UI is drawn: one call for the black.
        if (how == Hidden::ByBlackCover) {
            EXPECT_EQ(renderer->Stats().drawCalls, 1);
        }
        camNode->SetActive(true);
        fade.rect = {0, 0, 96, 20};
    }
    runtime.RunFrames(1);
    Bitmap img = renderer->ReadPixels();
    renderer->RemoveUiSource(&fade);
    return img;
}

}  // namespace

TEST(OffscreenRenderFirstFrames, ASceneFirstShownAfterHiddenFramesIsThePictureDrawnFromTheStart) {
    // The multisampled target is made only when the scene first shows; the ball's round edge
    // shows whether it was (a picture drawn without it differs there).
    bool skipped = false;
    const Bitmap fromStart = ballAfter(0, Hidden::ByNoCamera, skipped);
    if (skipped) GTEST_SKIP() << "no GL context under the offscreen driver";
    EXPECT_GT(fromStart.At(48, 70).g, 120);  // the ball is in the middle
    for (Hidden how : {Hidden::ByNoCamera, Hidden::ByBlackCover}) {
        const Bitmap later = ballAfter(2, how, skipped);
        ASSERT_EQ(later.width, fromStart.width);
        EXPECT_EQ(later.pixels, fromStart.pixels) << (how == Hidden::ByNoCamera ? "no camera" : "black cover");
    }
}
