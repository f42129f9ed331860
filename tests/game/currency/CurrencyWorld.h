/*
 * Builds a throwaway game world for currency tests: config files on disk, a headless screen, and a
 * wallet tree assembled in code. The content root writes its JSON and points the asset loader at
 * it before the world creates any node. The world then builds the tree detached, fills in the
 * references and hands the tree to the scene. Tests drive it through the raw pointers the world
 * keeps, advance time in whole frames and count the pictures in flight. Tearing down resets the
 * asset root and deletes the directory.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/StorageManager.h"
#include "game/currency/CollectableManager.h"
#include "game/currency/CollectableSender.h"
#include "game/currency/CollectableVisualPart.h"
#include "game/currency/CollectableWallet.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_test {

// A content root of its own for one test: a GameConfig that points at a CollectableAnimationData
// written from `sending` (the SendingData fields) and fixed wallet punches, plus any extra files.
struct CurrencyContentRoot {
    std::filesystem::path dir;

    explicit CurrencyContentRoot(const std::string& sending,
                                 const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite name, test name and process id together keep tests that run in parallel processes
        // out of each other's directories. A directory left under the same name is wiped next, so
        // old files cannot leak in.
        dir = std::filesystem::temp_directory_path() /
              ("tt_currency_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config");
        write("config/GameConfig.json",
              R"({"type": "GameConfig", "CollectableData": {"CollectableAnimationData": "config/CoinAnimation.json"}})");
        write("config/CoinAnimation.json", R"({"type": "CollectableAnimationData", "m_SendingAnimationData": )" + sending +
                                               R"(, "m_WalletAnimationData": {
                  "AmountAnimation": {"Scale": [0.2, 0.2, 0], "Time": 0.3, "Vibration": 6},
                  "IconAnimation": {"Scale": [0.3, 0.3, 0], "Time": 0.4, "Vibration": 8}}})");
        for (auto& [name, text] : extra) write(name, text);
        engine::Assets::SetRoot(dir);
    }
    ~CurrencyContentRoot() {
        // The root moves back to the working directory before the files go, so the asset loader is
        // not left pointing at a deleted directory.
        engine::Assets::SetRoot(".");
        std::filesystem::remove_all(dir);
    }
    // Takes a path relative to the root and makes its parent directories first, because an
    // ofstream does not create them.
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
};

// Sending values that make a flight deterministic: no pause, no delay between launches.
inline const char* k_QuickSending = R"({"m_Radius": 150, "RadiusThickness": 0.5,
    "m_RandomRangeDalay": {"Min": 0, "Max": 0}})";

// A 1080x1920 headless screen with a canvas at scale 1, the storage service, and a coin wallet
// laid out as the shipped one: Wallet/Visual/{Icon, Amount, Sender/Visual (i)...}.
struct CurrencyWorld : CoreTestWorld {
    // Members are built before the constructor body runs, so the config is on disk and the asset
    // root is set before the first component is added.
    CurrencyContentRoot content;
    // Stays null unless the options name a store directory. It is created ahead of the storage
    // service.
    std::unique_ptr<engine::PreferenceStore> disk;
    engine::Node* canvasNode = nullptr;
    engine::ui::RectTransform* start = nullptr;
    SDK::CollectableManager* manager = nullptr;
    SDK::CollectableWallet* wallet = nullptr;
    SDK::CollectableSender* sender = nullptr;
    engine::ui::RectTransform* icon = nullptr;
    engine::ui::Text* amount = nullptr;
    // In creation order, and empty when the options leave the sender out.
    std::vector<SDK::CollectableVisualPart*> parts;

    struct Options {
        int pictures = 12;
        bool withSender = true;
        std::string sending = k_QuickSending;
        std::string storeDir;  // empty: the in-memory store
    };

    CurrencyWorld() : CurrencyWorld(Options{}) {}
    explicit CurrencyWorld(const Options& o) : content(o.sending) {
        if (!o.storeDir.empty()) disk = std::make_unique<engine::PreferenceStore>(o.storeDir);
        platform->SetScreenSize({1080, 1920});
        runtime.AddSystem<engine::TweenManager>();
        Root("Storage")->AddComponent<SDK::Savings::StorageManager>();
        canvasNode = Root("Canvas");
        canvasNode->AddComponent<engine::ui::Canvas>();
        canvasNode->AddComponent<engine::ui::CanvasScaler>();
        start = rect(canvasNode, "Start", {0.5f, 0.f}, {0.f, 400.f}, {200.f, 200.f});

        // The tree is built outside the scene and is held by this pointer until Adopt takes it
        // over. The raw pointers stored along the way point into it.
        auto root = std::make_unique<engine::Node>("Collectables");
        stretch(root.get());
        manager = root->AddComponent<SDK::CollectableManager>();
        engine::Node* walletNode = root->CreateChild("CoinWallet");
        auto* walletRect = walletNode->AddComponent<engine::ui::RectTransform>();
        // Anchor and pivot are both at the top centre, so the offset of -40 puts the wallet's top
        // edge 40 units below the top of its parent.
        walletRect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        walletRect->SetPivot({0.5f, 1.f});
        walletRect->SetAnchoredPosition({0.f, -40.f});
        walletRect->SetSizeDelta({380.f, 128.f});
        wallet = walletNode->AddComponent<SDK::CollectableWallet>();
        engine::Node* visual = walletNode->CreateChild("Visual");
        stretch(visual);
        icon = rect(visual, "Icon", {0.f, 0.5f}, {64.f, 0.f}, {128.f, 128.f});
        icon->GetNode()->AddComponent<engine::ui::Image>();
        amount = rect(visual, "Amount", {0.5f, 0.5f}, {60.f, 0.f}, {220.f, 100.f})->GetNode()->AddComponent<engine::ui::Text>();
        if (o.withSender) {
            engine::Node* senderNode = visual->CreateChild("Sender");
            stretch(senderNode);
            sender = senderNode->AddComponent<SDK::CollectableSender>();
            for (int i = 0; i < o.pictures; ++i) {
                auto* r = rect(senderNode, ("Visual (" + std::to_string(i) + ")").c_str(), {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f});
                r->GetNode()->AddComponent<engine::ui::Image>();
                parts.push_back(r->GetNode()->AddComponent<SDK::CollectableVisualPart>());
                // Pictures start switched off, which makes Flying return 0 until a flight turns
                // some on.
                r->GetNode()->SetActive(false);
            }
        }
        // As the loader does: references first, then the tree joins the scene and wakes up.
        setRefsDeep(root.get());
        Scene().Adopt(std::move(root), canvasNode);
    }

    static void stretch(engine::Node* node) { node->AddComponent<engine::ui::RectTransform>()->Stretch(); }
    static engine::ui::RectTransform* rect(engine::Node* parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                                           glm::vec2 size) {
        auto* r = parent->CreateChild(name)->AddComponent<engine::ui::RectTransform>();
        r->SetAnchors(anchor, anchor);
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
        return r;
    }
    // Visits a node before its children, so the manager resolves its references before the wallet
    // does, and the wallet before the sender.
    static void setRefsDeep(engine::Node* node) {
        for (auto& c : node->Components()) c->setRefs();
        for (auto& child : node->Children()) setRefsDeep(child.get());
    }
    // Gives the screen position of the rect's local origin. The third component of 1 is what lets
    // the matrix's translation apply.
    static glm::vec2 screenPoint(const engine::ui::RectTransform* r) {
        return glm::vec2(r->LocalToScreen() * glm::vec3(0.f, 0.f, 1.f));
    }
    int Flying() const {
        int n = 0;
        for (auto* p : parts) n += p->GetNode()->ActiveSelf() ? 1 : 0;
        return n;
    }
    // Converts seconds to frames at 60 per second, rounded to the nearest: 0.29 gives 17.4, plus
    // 0.5 is 17.9, cut to 17. A plain cast could lose a frame to float error.
    void Seconds(float s) { runtime.RunFrames(static_cast<int>(s * 60.f + 0.5f)); }
};

}  // namespace tt_test
