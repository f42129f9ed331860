/*
 * Draws one billboard through the full renderer and checks that the picture on screen follows the
 * texture's version number, not the bitmap's contents. Sticker supplies the billboard when a frame
 * builds its world list, and the test changes first the bitmap and then the version, reading the
 * centre pixel each time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// One large textured billboard in front of the camera.
struct Sticker : WorldDrawSource {
    const Bitmap* image = nullptr;
    std::uint32_t version = 0;
    void BuildWorldDrawList(WorldDrawList& list) override {
        Billboard b;
        b.size = 3.f;
        b.texture = image;
        b.textureVersion = version;
        list.billboards.push_back(b);
    }
};

TEST(BillboardTexture, ReuploadsTheBillboardPictureWhenItsVersionChanges) {
    // SDL reads this variable when video starts, so it has to be set before the platform system is
    // created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Runtime runtime;
    SdlPlatformOptions o;
    o.windowSize = {120, 120};
    o.hidden = true;
    o.vsync = false;
    auto* platform = runtime.AddSystem<SdlPlatform>(o);
    if (!platform->HasGraphics()) GTEST_SKIP() << "no GL context under the offscreen driver";
    auto* renderer = runtime.AddSystem<RenderSystem>(platform);
    if (!renderer->HasGraphics()) GTEST_SKIP() << "the GL context cannot run the renderer";
    Node* camNode = runtime.GetScene().CreateNode("Camera");
    camNode->SetPosition({0, 0, -4});
    camNode->AddComponent<Camera>()->m_BackgroundColor = {0, 0, 0, 1};

    Bitmap pic(2, 2, {255, 0, 0, 255});
    Sticker sticker;
    sticker.image = &pic;
    renderer->AddWorldSource(&sticker);
    // Runs a frame first so the pixel reflects the latest changes. In a 120 by 120 window (60, 60)
    // lies in the middle.
    auto centre = [&] {
        runtime.RunFrames(1);
        return renderer->ReadPixels().At(60, 60);
    };
    EXPECT_GT(centre().r, 240);
    // Assigning keeps the address of pic, so neither the pointer nor the version in the billboard
    // changes.
    pic = Bitmap(2, 2, {0, 0, 255, 255});
    EXPECT_GT(centre().r, 240) << "same version: the uploaded copy stays";
    sticker.version = 1;
    auto p = centre();
    EXPECT_LT(p.r, 20);
    EXPECT_GT(p.b, 240);
    renderer->RemoveWorldSource(&sticker);
}

}  // namespace
