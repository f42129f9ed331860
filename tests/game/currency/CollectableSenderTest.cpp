#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/content/Instantiator.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Sprite.h"
#include "tests/game/currency/CurrencyWorld.h"

namespace {

using tt_test::CurrencyWorld;

// Every change of the wallet's shown number, as the amount it added.
struct AddRecorder {
    std::vector<int> adds;
    int last = 0;
    explicit AddRecorder(SDK::CollectableWallet* wallet) : last(wallet->ShownAmount()) {
        wallet->onShownAmountChanged.Add([this](int v) {
            adds.push_back(v - last);
            last = v;
        });
    }
    std::vector<int> Sorted() const {
        auto s = adds;
        std::sort(s.begin(), s.end());
        return s;
    }
};

// How an amount is carried by twelve pictures: how many fly and what each one adds.
TEST(CollectableSenderTest, AmountsSplitOverThePicturesWithoutLoss) {
    const struct {
        int amount;
        std::vector<int> adds;  // sorted
    } cases[] = {
        {100, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 12}},
        {3, {1, 1, 1}},
        {12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {13, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
        {35, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 13}},
    };
    for (const auto& c : cases) {
        CurrencyWorld w;
        AddRecorder recorder(w.wallet);
        int ends = 0;
        int addsAtEnd = -1;
        w.wallet->AddWithAnimation(c.amount, w.start, [&] {
            ++ends;
            addsAtEnd = static_cast<int>(recorder.adds.size());
        });
        // Stored before the first picture flies; shown only as they land.
        EXPECT_EQ(w.wallet->Amount(), c.amount);
        EXPECT_EQ(w.wallet->ShownAmount(), 0);
        const int flying = static_cast<int>(c.adds.size());
        EXPECT_EQ(w.Flying(), flying) << c.amount;
        // Only the first pictures in array order fly.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(w.parts[i]->GetNode()->ActiveSelf(), i < flying) << c.amount << " #" << i;
        w.Seconds(3.f);
        EXPECT_EQ(recorder.Sorted(), c.adds) << c.amount;
        EXPECT_EQ(w.wallet->Amount(), c.amount);
        // One end call, once every picture had landed.
        EXPECT_EQ(ends, 1) << c.amount;
        EXPECT_EQ(addsAtEnd, flying) << c.amount;
        // Every picture is back at rest under the sender.
        EXPECT_EQ(w.Flying(), 0);
        for (auto* p : w.parts) EXPECT_EQ(p->GetNode()->Parent(), w.sender->GetNode());
    }
}

TEST(CollectableSenderTest, HundredCoinsLandOneByOneAndTheLastOneAddsTheRemainder) {
    CurrencyWorld w;
    AddRecorder recorder(w.wallet);
    std::vector<int> landingOrder;
    for (int i = 0; i < 12; ++i) w.parts[i]->onEndSending.Add([&, i] { landingOrder.push_back(i); });
    int ends = 0;
    std::size_t finishedAtEnd = 0;
    w.wallet->AddWithAnimation(100, w.start, [&] {
        ++ends;
        finishedAtEnd = landingOrder.size();
    });
    // During the flight the pictures sit under the icon and nothing has landed yet.
    for (auto* p : w.parts) EXPECT_EQ(p->GetNode()->Parent(), w.icon->GetNode());
    w.Seconds(0.5f);
    EXPECT_TRUE(recorder.adds.empty());
    EXPECT_EQ(w.amount->GetText(), "0");
    EXPECT_EQ(engine::Prefs::GetInt("Coin", -1), 100);
    w.Seconds(3.f);
    // Without pauses or delays the pictures land in launch order; the twelfth carries 8 + 4.
    ASSERT_EQ(recorder.adds.size(), 12u);
    EXPECT_EQ(recorder.adds.back(), 12);
    EXPECT_EQ(std::count(recorder.adds.begin(), recorder.adds.end(), 8), 11);
    EXPECT_EQ(landingOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ends, 1);
    // The end handler ran in the last picture's end, after the other eleven.
    EXPECT_EQ(finishedAtEnd, 11u);
    EXPECT_EQ(w.amount->GetText(), "100");
}

TEST(CollectableSenderTest, ASendThatReplacesALaunchingOneKeepsWhatAlreadyFlies) {
    // A launch every 0.1 s: three pictures of the first send fly when the second one starts.
    CurrencyWorld w(CurrencyWorld::Options{.sending = R"({"DelayBetween": 0.1, "m_Radius": 100,
        "m_RandomRangeDalay": {"Min": 0, "Max": 0}})"});
    AddRecorder recorder(w.wallet);
    int firstEnds = 0, secondEnds = 0, balanceAtSecondEnd = -1;
    bool secondPictureStillFlying = false;
    w.wallet->AddWithAnimation(100, w.start, [&] { ++firstEnds; });
    w.Seconds(0.25f);
    ASSERT_EQ(w.Flying(), 3);
    EXPECT_TRUE(w.sender->IsLaunching());

    w.wallet->AddWithAnimation(2, w.start, [&] {
        ++secondEnds;
        balanceAtSecondEnd = w.wallet->Amount();
        secondPictureStillFlying = w.parts[1]->GetNode()->ActiveSelf();
    });
    w.Seconds(4.f);
    // Pictures 0 and 1 were re-launched with 1 each (their 8s are abandoned), picture 2 landed its
    // 8 and counted toward the new send; the unlaunched nine never flew. Both sends were stored
    // when they started, so nothing is lost: the end of the second flight shows the other 92.
    EXPECT_EQ(recorder.Sorted(), (std::vector<int>{1, 1, 8, 92}));
    EXPECT_EQ(w.wallet->Amount(), 102);
    EXPECT_EQ(w.wallet->ShownAmount(), 102);
    EXPECT_EQ(w.amount->GetText(), "102");
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 1);
    // Picture 2 ended first, then picture 0 completed the count of two while picture 1 still flew.
    EXPECT_TRUE(secondPictureStillFlying);
    EXPECT_EQ(balanceAtSecondEnd, 102);
    EXPECT_FALSE(w.sender->IsLaunching());
    EXPECT_EQ(w.Flying(), 0);
}

TEST(CollectableSenderTest, ADelayCurveOfZeroLaunchesTheNextPictureInTheSameFrame) {
    const struct {
        const char* curve;
        int launchedAtOnce;
    } cases[] = {
        {R"({"m_Keys": [{"m_Time": 0, "m_Value": 1}, {"m_Time": 1, "m_Value": 1}]})", 1},
        {R"({"m_Keys": [{"m_Time": 0, "m_Value": 0}, {"m_Time": 0.4, "m_Value": 0}, {"m_Time": 0.5, "m_Value": 1}]})", 3},
        {R"({"m_Keys": [{"m_Time": 0, "m_Value": 0}, {"m_Time": 1, "m_Value": 0}]})", 4},
    };
    for (const auto& c : cases) {
        CurrencyWorld w(CurrencyWorld::Options{.sending = std::string(R"({"DelayBetween": 0.2, "DelayCurve": )") + c.curve +
                                                          R"(, "m_RandomRangeDalay": {"Min": 0, "Max": 0}})"});
        int ends = 0;
        w.wallet->AddWithAnimation(4, w.start, [&] { ++ends; });
        EXPECT_EQ(w.Flying(), c.launchedAtOnce) << c.curve;
        w.Seconds(3.f);
        EXPECT_EQ(w.wallet->Amount(), 4) << c.curve;
        EXPECT_EQ(ends, 1) << c.curve;
    }
}

TEST(CollectableSenderTest, BurstRingSpansFromTheInnerRadiusToTheRadiusAroundTheOffset) {
    // A linear timeline: the burst move ends at 0.15 s, the settle runs until 0.35 s.
    const struct {
        float thickness;
        float minDistance;
        float maxDistance;
    } cases[] = {{0.f, 150.f, 150.f}, {1.f, 0.f, 150.f}, {0.4f, 90.f, 150.f}};
    for (const auto& c : cases) {
        engine::Random::Seed(7);
        CurrencyWorld w(CurrencyWorld::Options{
            .sending = R"({"m_Radius": 150, "RadiusThickness": )" + std::to_string(c.thickness) +
                       R"(, "m_SecondStage": {"ScaleEase": "Linear"}, "m_RandomRangeDalay": {"Min": 1, "Max": 1}})"});
        const glm::vec2 from = CurrencyWorld::screenPoint(w.start);
        w.wallet->AddWithAnimation(12, w.start, nullptr);
        // Prepared at the start point.
        for (auto* p : w.parts) EXPECT_LT(glm::distance(CurrencyWorld::screenPoint(p->OwnRect()), from), 0.01f);
        w.Seconds(0.25f);
        float nearest = 1e9f, farthest = 0.f;
        for (auto* p : w.parts) {
            const glm::vec2 offset = CurrencyWorld::screenPoint(p->OwnRect()) - from - glm::vec2(0.f, 100.f);
            nearest = std::min(nearest, glm::length(offset));
            farthest = std::max(farthest, glm::length(offset));
        }
        EXPECT_GE(nearest, c.minDistance - 0.05f) << c.thickness;
        EXPECT_LE(farthest, c.maxDistance + 0.05f) << c.thickness;
        if (c.minDistance == c.maxDistance) EXPECT_NEAR(farthest, c.maxDistance, 0.05f);
        else EXPECT_GT(farthest - nearest, 5.f) << "twelve draws spread over the ring";
    }
}

TEST(CollectableSenderTest, NothingToSendLaunchesNothingAndEndsAtOnceWithOneWarning) {
    CurrencyWorld w;
    for (int amount : {0, -3}) {
        engine::Log::Capture log;
        int ends = 0;
        w.wallet->AddWithAnimation(amount, w.start, [&] { ++ends; });
        // The caller's flow goes on at once: a panel waiting for this end can close.
        EXPECT_EQ(ends, 1) << amount;
        EXPECT_EQ(w.Flying(), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << amount;
        w.Seconds(1.f);
        EXPECT_EQ(ends, 1) << amount;
        EXPECT_EQ(w.wallet->Amount(), 0) << "a negative earning never lowers the balance";

        // The same for a send of nothing straight to the sender.
        log.Clear();
        w.sender->Send(w.start, amount, w.icon, [&] { ++ends; });
        EXPECT_EQ(ends, 2) << amount;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << amount;
    }
    // A send without an end handler flies and counts nothing.
    w.sender->Send(w.start, 5, w.icon, nullptr);
    EXPECT_EQ(w.sender->PendingCount(), 5);
    EXPECT_EQ(w.Flying(), 5);
    w.Seconds(3.f);
    EXPECT_EQ(w.Flying(), 0);
    EXPECT_EQ(w.sender->PendingCount(), 5);
}

TEST(CollectableSenderTest, AddVisualsRebuildsThePicturesFromTheTemplate) {
    CurrencyWorld w;
    w.content.write("ui/picture.json", R"({"name": "Picture", "active": false,
        "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "CollectableVisualPart"}]})");
    w.content.write("ui/sender.json", R"({"name": "Sender", "components": [{"type": "RectTransform"},
        {"type": "CollectableSender", "m_CollectableVisualPartPrefab": "ui/picture.json", "m_Amount": 5, "m_Size": [70, 80]}],
        "children": [{"name": "Old", "components": [{"type": "RectTransform"}]}]})");
    auto sprite = engine::ui::Sprite::Circle(32);
    w.icon->GetNode()->GetComponent<engine::ui::Image>()->SetSprite(sprite.get());
    engine::Node* node = engine::Instantiate("ui/sender.json", w.wallet->Visual());
    ASSERT_NE(node, nullptr);
    auto* tool = node->GetComponent<SDK::CollectableSender>();
    ASSERT_NE(tool, nullptr);
    tool->addVisuals();
    ASSERT_EQ(node->ChildCount(), 5u);
    ASSERT_EQ(tool->VisualParts().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        engine::Node* child = node->Child(i);
        EXPECT_EQ(child->Name(), "Visual (" + std::to_string(i) + ")");
        EXPECT_FALSE(child->ActiveSelf());
        EXPECT_EQ(child->GetComponent<engine::ui::RectTransform>()->SizeDelta(), glm::vec2(70.f, 80.f));
        EXPECT_EQ(child->GetComponent<engine::ui::Image>()->GetSprite(), sprite.get());
        EXPECT_EQ(tool->VisualParts()[i].Get(), child->GetComponent<SDK::CollectableVisualPart>());
        EXPECT_EQ(tool->VisualParts()[i]->RestingParent(), node);
    }
    w.icon->GetNode()->GetComponent<engine::ui::Image>()->SetSprite(nullptr);
}

}  // namespace
