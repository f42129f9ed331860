#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content/Assets.h"
#include "engine/content/Instantiator.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "game/core/StorageManager.h"
#include "game/currency/CollectableManager.h"
#include "tests/game/core/OffscreenGame.h"

namespace {

// The shipped wallet drawn offscreen at 1080x1920 while a hundred coins fly into it: the cream
// pill and gold coins show, and the coins are spread over the screen between start and wallet.
TEST(CoinFlightRender, FlyingCoinsAreDrawnBetweenTheStartAndTheWallet) {
    if (!engine::ui::Font::Letters()) GTEST_SKIP() << "no fonts";
    tt_test::OffscreenGame game;
    // The wallet and its coins need the tweens, the canvases and the renderer.
    if (!game.OpenWindow({1080, 1920}, {.uiEvents = false, .physics = false, .walkers = false, .particles = false}))
        GTEST_SKIP() << "no GL context";
    engine::Runtime& runtime = game.runtime;
    engine::RenderSystem* render = game.render;
    engine::Assets::SetRoot(TT_CONTENT_DIR);
    engine::Random::Seed(3);

    engine::Scene& scene = runtime.GetScene();
    scene.CreateNode("Storage")->AddComponent<SDK::Savings::StorageManager>();
    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    engine::Node* from = canvas->CreateChild("From");
    auto* fromRect = from->AddComponent<engine::ui::RectTransform>();
    fromRect->SetAnchoredPosition({0.f, -200.f});
    engine::Node* managerNode = canvas->CreateChild("CollectableManager");
    managerNode->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* manager = managerNode->AddComponent<SDK::CollectableManager>();
    engine::Instantiate("ui/coin_wallet.json", managerNode);
    manager->setRefs();
    SDK::CollectableWallet* wallet = manager->GetWallet(SDK::eCollectable::Coin);
    ASSERT_NE(wallet, nullptr);
    wallet->Add(1480, false);
    wallet->AddWithAnimation(100, fromRect, nullptr);
    runtime.RunFrames(40);

    engine::Bitmap frame = render->ReadPixels();
    ASSERT_EQ(frame.width, 1080);
    ASSERT_EQ(frame.height, 1920);
    auto at = [&](int x, int yFromTop) { return frame.At(x, yFromTop); };
    // The pill between the coin and the number.
    glm::u8vec4 pill = at(505, 40 + 64);
    EXPECT_GT(pill.r, 240);
    EXPECT_GT(pill.b, 220);
    // Gold pixels below the wallet: the coins in the air.
    int gold = 0;
    for (int y = 200; y < 1920; y += 2)
        for (int x = 0; x < 1080; x += 2) {
            glm::u8vec4 c = at(x, y);
            if (c.r > 220 && c.g > 120 && c.g < 235 && c.b < 90) ++gold;
        }
    EXPECT_GT(gold, 2000);

    if (const char* out = std::getenv("TT_COIN_FLIGHT_PNG")) render->SaveScreenshot(out);
    engine::Assets::SetRoot(".");
}

}  // namespace
