/*
 * Runs the wallet against the real content directory instead of generated files. One test
 * instantiates the prefab under a canvas built by hand, checks its references and config values,
 * then pays in coins and waits for the flight to finish. The other loads the whole main scene and
 * reaches the wallet through the manager's static instance. Both point the asset root at the
 * shipped content for their own duration.
 */
#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/ContentReport.h"
#include "engine/content/Instantiator.h"
#include "engine/content/SceneLoader.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/StorageManager.h"
#include "game/currency/CollectableAnimationData.h"
#include "game/currency/CollectableManager.h"
#include "game/currency/CollectableSender.h"
#include "game/currency/CollectableVisualPart.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

// Scope guard for the asset root. The tests declare it after the world, so it is destroyed first
// and the root is already reset when the world goes down.
struct ShippedContent {
    ShippedContent() { engine::Assets::SetRoot(TT_CONTENT_DIR); }
    ~ShippedContent() { engine::Assets::SetRoot("."); }
};

// The wallet prefab the main scene uses, under a canvas of its own with the shipped config.
TEST(ShippedWalletTest, PrefabIsCompleteAndPaysAHundredCoinsThroughItsPictures) {
    tt_test::CoreTestWorld w;
    ShippedContent content;
    w.platform->SetScreenSize({1080, 1920});
    w.runtime.AddSystem<engine::TweenManager>();
    w.Root("Storage")->AddComponent<SDK::Savings::StorageManager>();
    engine::Node* canvas = w.Root("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    engine::Node* managerNode = canvas->CreateChild("CollectableManager");
    managerNode->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* manager = managerNode->AddComponent<SDK::CollectableManager>();
    // Capturing starts before the prefab is instantiated, so errors logged while loading it or
    // resolving the manager's references are counted below.
    engine::Log::Capture log;
    ASSERT_NE(engine::Instantiate("ui/coin_wallet.json", managerNode), nullptr);
    // The manager was added by hand before the wallet existed, so its references are resolved
    // here, once the prefab hangs beneath it and before GetWallet is asked.
    manager->setRefs();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    SDK::CollectableWallet* wallet = manager->GetWallet(SDK::eCollectable::Coin);
    ASSERT_NE(wallet, nullptr);
    ASSERT_NE(wallet->Sender(), nullptr);
    engine::ContentReport report;
    // The report's own logging is off because each problem is turned into a test failure of its
    // own below.
    report.SetLogging(false);
    wallet->CheckContent(report);
    wallet->Sender()->CheckContent(report);
    for (auto& p : report.Problems()) ADD_FAILURE() << p.message;
    EXPECT_EQ(wallet->Sender()->VisualParts().size(), 12u);
    EXPECT_EQ(wallet->AmountDisplay()->GetText(), "0");
    EXPECT_TRUE(wallet->Visual()->ActiveInHierarchy());

    // The shipped animation asset came through GameConfig, with the flight's stage values.
    const auto& sending = SDK::CollectableAnimationData::Current().SendingAnimationData();
    EXPECT_FLOAT_EQ(sending.FirstStage().Time, 0.15f);
    EXPECT_FLOAT_EQ(sending.ThirdStage().Time, 0.5f);
    EXPECT_EQ(sending.FirstStage().ScaleEase, engine::Ease::OutBack);
    EXPECT_GT(SDK::CollectableAnimationData::Current().WalletAnimationData().AmountAnimation.Time, 0.f);

    engine::Node* from = canvas->CreateChild("From");
    auto* fromRect = from->AddComponent<engine::ui::RectTransform>();
    int ends = 0;
    // 100 does not divide evenly among 12 pictures (8 each leaves 4), so the exact total checked
    // below also covers the remainder.
    wallet->AddWithAnimation(100, fromRect, [&] { ++ends; });
    // 240 frames are four seconds at 60 frames per second, far longer than the stage times checked
    // above.
    w.runtime.RunFrames(240);
    EXPECT_EQ(wallet->Amount(), 100);
    EXPECT_EQ(wallet->AmountDisplay()->GetText(), "100");
    // The end callback belongs to the whole payment and must not fire once per picture.
    EXPECT_EQ(ends, 1);
    for (const auto& part : wallet->Sender()->VisualParts()) EXPECT_FALSE(part->GetNode()->ActiveSelf());
}

// The main scene holds the coin wallet on its canvas, reachable through the manager.
TEST(ShippedWalletTest, MainSceneHasTheCoinWallet) {
    tt_test::CoreTestWorld w;
    ShippedContent content;
    w.runtime.AddSystem<engine::TweenManager>();
    engine::ContentReport report;
    report.SetLogging(false);
    auto roots = engine::SceneLoader::LoadScene("scenes/main.json", w.Scene(), report);
    ASSERT_FALSE(roots.empty());
    // Only problems in files with "coin" in their name fail this test. Problems elsewhere in the
    // main scene are let through.
    for (auto& p : report.Problems())
        EXPECT_EQ(p.file.find("coin"), std::string::npos) << p.file << " " << p.jsonPath << ": " << p.message;
    SDK::CollectableManager* manager = SDK::CollectableManager::Instance();
    ASSERT_NE(manager, nullptr);
    SDK::CollectableWallet* wallet = manager->GetWallet(SDK::eCollectable::Coin);
    ASSERT_NE(wallet, nullptr);
    EXPECT_NE(wallet->GetNode()->GetComponentInParent<engine::ui::Canvas>(), nullptr);
}

}  // namespace
