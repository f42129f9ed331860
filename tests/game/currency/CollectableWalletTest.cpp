/*
 * Follows the two numbers a coin wallet keeps: the balance, stored at once under "Coin", and the
 * shown amount, which may lag behind until pictures land or a new round begins. Each has its own
 * event, and the tests check store, events and text separately to catch one moving without the
 * other. Animations are checked by stepping the world's time and comparing scale or position with
 * the values at rest. Further tests cover restarts, the integer limits and missing parts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "tests/game/currency/CurrencyWorld.h"

namespace {

using tt_test::CurrencyWorld;
using SDK::eCollectable;

TEST(CollectableWalletTest, FreshInstallShowsZeroAndAnAddIsStoredUnderCoin) {
    CurrencyWorld w;
    ASSERT_EQ(w.manager->GetWallet(eCollectable::Coin), w.wallet);
    EXPECT_EQ(w.wallet->Amount(), 0);
    EXPECT_EQ(w.amount->GetText(), "0");
    std::vector<int> raised;
    // The event carries the new balance, not the change.
    w.wallet->onValueChanged.Add([&](int v) { raised.push_back(v); });

    w.wallet->Add(1500, false);
    // Thousands are shortened on screen only: 1500 shows as 1.5k and 1000 as 1k, while the store
    // keeps the full number.
    EXPECT_EQ(w.amount->GetText(), "1.5k");
    EXPECT_EQ(engine::Prefs::GetInt("Coin", -1), 1500);
    EXPECT_EQ(raised, std::vector<int>{1500});
    // The number punches; the icon does not without being asked.
    w.Seconds(0.1f);
    EXPECT_NE(w.amount->GetNode()->LocalScale(), glm::vec3(1.f));
    EXPECT_EQ(w.icon->GetNode()->LocalScale(), glm::vec3(1.f));

    // A negative amount subtracts, 1500 - 500 = 1000, and the second argument asks for the icon's
    // punch as well.
    w.wallet->Add(-500, true);
    EXPECT_EQ(w.wallet->Amount(), 1000);
    EXPECT_EQ(w.amount->GetText(), "1k");
    w.Seconds(0.1f);
    EXPECT_NE(w.icon->GetNode()->LocalScale(), glm::vec3(1.f));
    w.Seconds(0.5f);
    EXPECT_EQ(w.icon->GetNode()->LocalScale(), glm::vec3(1.f));
    EXPECT_EQ(w.amount->GetNode()->LocalScale(), glm::vec3(1.f));
}

TEST(CollectableWalletTest, CanRemoveTakesExactlyTheBalanceAndShakesWhenShort) {
    CurrencyWorld w;
    w.wallet->Add(40, false);
    engine::Node* number = w.amount->GetNode();
    // Read before any shake begins, so both attempts and the final check measure from the true
    // resting place.
    const glm::vec2 rest = number->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();

    // Despite its name this is no mere query: on success it takes the amount out of the balance.
    EXPECT_TRUE(w.wallet->CanRemove(40));
    EXPECT_EQ(w.wallet->Amount(), 0);
    EXPECT_EQ(w.amount->GetText(), "0");

    int raised = 0;
    // Added after the successful removal, so the counter sees only the refused ones and must stay
    // 0.
    w.wallet->onValueChanged.Add([&](int) { ++raised; });
    auto* rect = number->GetComponent<engine::ui::RectTransform>();
    // The second refusal comes after only six frames, with no wait for rest in between. A shake
    // that took its current offset as the new rest would drift, and the exact comparison at the
    // end would fail.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(w.wallet->CanRemove(1));
        EXPECT_EQ(w.wallet->Amount(), 0);
        EXPECT_EQ(engine::Prefs::GetInt("Coin", -1), 0);
        // The number swings sideways only, then comes to rest where it started.
        float widest = 0.f;
        for (int f = 0; f < 6; ++f) {
            w.runtime.Step();
            widest = std::max(widest, std::abs(rect->AnchoredPosition().x - rest.x));
            EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, rest.y);
        }
        // The lower bound proves that the number moved at all; the upper one allows a swing of 5
        // units plus rounding.
        EXPECT_GT(widest, 0.5f);
        EXPECT_LE(widest, 5.001f);
    }
    w.Seconds(0.3f);
    EXPECT_EQ(rect->AnchoredPosition(), rest);
    EXPECT_EQ(raised, 0);
}

TEST(CollectableWalletTest, QuickAddsPunchFromRestScaleAndNeverGrowBeyondOnePunch) {
    CurrencyWorld w;
    engine::Node* number = w.amount->GetNode();
    float biggest = 0.f;
    // Ten adds only three frames apart: punches that built on each other would soon pass the limit
    // of 1.2, which is the rest scale of 1 plus one punch of 0.2.
    for (int i = 0; i < 10; ++i) {
        w.wallet->Add(1, false);
        // Each add starts the punch over from the rest scale.
        EXPECT_EQ(number->LocalScale(), glm::vec3(1.f));
        for (int f = 0; f < 3; ++f) {
            w.runtime.Step();
            biggest = std::max(biggest, number->LocalScale().x);
        }
    }
    EXPECT_GT(biggest, 1.01f);
    EXPECT_LE(biggest, 1.2f + 1e-4f);
    w.Seconds(0.5f);
    EXPECT_EQ(number->LocalScale(), glm::vec3(1.f));
    EXPECT_EQ(w.wallet->Amount(), 10);
}

TEST(CollectableWalletTest, DisplayShowsOnResetAndWinAndHidesForPlayAndAfterAFailure) {
    CurrencyWorld w;
    engine::Node* visual = w.wallet->Visual();
    ASSERT_NE(visual, nullptr);
    // The order matters, as each step starts from the visibility the last one left. A failure
    // follows a start, so it must leave the display hidden, and only the next reset brings it
    // back.
    const struct {
        engine::Event<>* event;
        const char* name;
        bool visible;
    } steps[] = {
        {&SDK::GameManager::onGameReset, "reset", true},       {&SDK::GameManager::onLevelStarted, "started", false},
        {&SDK::GameManager::onLevelFailed, "failed", false},    {&SDK::GameManager::onGameReset, "reset", true},
        {&SDK::GameManager::onLevelStarted, "started", false}, {&SDK::GameManager::onLevelCompleted, "completed", true},
    };
    for (const auto& s : steps) {
        s.event->Invoke();
        EXPECT_EQ(visual->ActiveSelf(), s.visible) << s.name;
    }
    // A disabled wallet neither follows the game nor rewrites its number; the store still changes.
    w.wallet->SetEnabled(false);
    SDK::GameManager::onLevelStarted.Invoke();
    // Still visible from the completed step above; an enabled wallet would have hidden itself on
    // this event.
    EXPECT_TRUE(visual->ActiveSelf());
    w.wallet->Add(7, false);
    EXPECT_EQ(w.amount->GetText(), "0");
    EXPECT_EQ(w.wallet->Amount(), 7);
    w.wallet->SetEnabled(true);
    w.wallet->Add(1, false);
    // The text catches up with the whole balance, 7 + 1 = 8, not just the coin added after
    // enabling.
    EXPECT_EQ(w.amount->GetText(), "8");
}

TEST(CollectableWalletTest, BalanceIsStoredUnderCoinAndSurvivesARestart) {
    // The process id keeps parallel runs apart, and the folder is cleared first because a leftover
    // balance would change the sums.
    const auto dir = std::filesystem::temp_directory_path() / ("tt_currency_restart_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The inner scope ends this world before the next one opens the same folder, which is what
        // makes it a restart.
        CurrencyWorld w(CurrencyWorld::Options{.storeDir = dir.string()});
        w.wallet->Add(1200, false);
        w.wallet->AddWithAnimation(30, w.start, nullptr);
        w.Seconds(2.5f);
        EXPECT_EQ(w.wallet->Amount(), 1230);
    }
    {
        CurrencyWorld w(CurrencyWorld::Options{.storeDir = dir.string()});
        EXPECT_EQ(engine::Prefs::GetInt("Coin", -1), 1230);
        EXPECT_EQ(w.wallet->Amount(), 1230);
        // 1200 + 30 = 1230 is stored in full, and the display cuts it to one decimal.
        EXPECT_EQ(w.amount->GetText(), "1.2k");
    }
    std::filesystem::remove_all(dir);
}

// Balances near the ends of the integer range stop there instead of wrapping round.
TEST(CollectableWalletTest, TheBalanceSaturatesAtTheIntegerRange) {
    constexpr int top = std::numeric_limits<int>::max();
    // The first row would pass the limit by 60 and the second by 249, so both stop at it; the
    // third lands on it exactly. Removing -10 amounts to adding 10, which also must not wrap.
    const struct {
        const char* name;
        int start;
        std::function<void(SDK::CollectableWallet&)> change;
        int stored;
    } cases[] = {
        {"a win's 100 near the top", top - 40, [](SDK::CollectableWallet& w) { w.Add(100, false); }, top},
        {"an earning near the top", top - 1, [](SDK::CollectableWallet& w) { w.Earn(250); }, top},
        {"an exact fit", top - 100, [](SDK::CollectableWallet& w) { w.Add(100, false); }, top},
        {"removing a negative amount at the top", top, [](SDK::CollectableWallet& w) { EXPECT_TRUE(w.CanRemove(-10)); }, top},
    };
    for (const auto& c : cases) {
        CurrencyWorld w;
        // Written straight to the store after the wallet was built, so the change must start from
        // the stored number and not from a remembered one.
        engine::Prefs::SetInt("Coin", c.start);
        c.change(*w.wallet);
        EXPECT_EQ(engine::Prefs::GetInt("Coin", 0), c.stored) << c.name;
        EXPECT_EQ(w.wallet->Amount(), c.stored) << c.name;
    }
}

TEST(CollectableWalletTest, AnEarningIsStoredAtOnceAndTheNumberWaitsForItsPictures) {
    CurrencyWorld w;
    w.wallet->Add(20, false);
    std::vector<int> stored, shown;
    w.wallet->onValueChanged.Add([&](int v) { stored.push_back(v); });
    w.wallet->onShownAmountChanged.Add([&](int v) { shown.push_back(v); });
    // Earning stores 20 + 100 = 120 and raises only the balance event; the text stays at 20
    // because nothing has arrived yet.
    EXPECT_TRUE(w.wallet->Earn(100));
    EXPECT_EQ(engine::Prefs::GetInt("Coin", -1), 120);
    EXPECT_EQ(stored, std::vector<int>{120});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(w.amount->GetText(), "20");
    // An arrival moves only the shown number, 20 + 30 = 50, since the store already holds these
    // coins.
    w.wallet->ShowArrived(30, false);
    EXPECT_EQ(w.amount->GetText(), "50");
    EXPECT_EQ(engine::Prefs::GetInt("Coin", -1), 120);
    // A new round (the next level's reset) shows whatever no picture showed.
    SDK::GameManager::onGameReset.Invoke();
    EXPECT_EQ(w.amount->GetText(), "120");
    EXPECT_EQ(shown, (std::vector<int>{50, 120}));
    // More landings than were held back never push the number past the balance.
    w.wallet->ShowArrived(5, false);
    EXPECT_EQ(w.wallet->ShownAmount(), 120);
    engine::Log::Capture log;
    // Zero and negative earnings are refused with one warning each and leave the balance alone.
    for (int bad : {0, -7}) EXPECT_FALSE(w.wallet->Earn(bad));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_EQ(w.wallet->Amount(), 120);
}

TEST(CollectableWalletTest, MissingPiecesAreReportedAndNothingEarnedIsLost) {
    CurrencyWorld w(CurrencyWorld::Options{.withSender = false});
    engine::Log::Capture log;
    int ends = 0;
    w.wallet->AddWithAnimation(100, w.start, [&] { ++ends; });
    EXPECT_TRUE(log.Contains("Collectable sender wasn't setup!", engine::LogLevel::Error));
    // Nothing the player earned is lost to a broken display, and the caller is not left waiting.
    EXPECT_EQ(w.wallet->Amount(), 100);
    EXPECT_EQ(w.amount->GetText(), "100");
    EXPECT_EQ(ends, 1);
    // Time runs on to catch a late second end call, which would make the caller continue twice.
    w.Seconds(3.f);
    EXPECT_EQ(ends, 1);

    // A manager whose wallets are all of other kinds (here: none left) answers none with one error.
    w.manager->GetNode()->Child(0)->SetParent(nullptr, false);
    // The references are gathered again after the wallet's node was detached, so the lookup below
    // finds none.
    w.manager->setRefs();
    // Drops the earlier sender error, leaving the count of one to the failed lookup alone.
    log.Clear();
    EXPECT_EQ(w.manager->GetWallet(eCollectable::Coin), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Collectable wallet wasn't found!", engine::LogLevel::Error));
}

}  // namespace
