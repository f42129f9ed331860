/*
 * Checks the arc used for throws and the mover that returns a carried node to the parent and place
 * it was taken from. The fixture sets an item down under one parent, prepares its mover and then
 * hands the item to another parent. Each mover test places the item, starts a move, steps time and
 * counts how often the end action ran.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/MathUtil.h"
#include "game/presentation/CurveGenerator.h"
#include "game/presentation/MoverBase.h"
#include "tests/game/matching/MatchingTestWorld.h"

namespace {

using GameplayLogic::Navigation::CurveGenerator;
using GameplayLogic::Navigation::MoverBase;

TEST(CurveGeneratorTest, QuadraticArcFromStartToTargetFifteenAboveTheMidpoint) {
    CurveGenerator generator;
    struct Case {
        glm::vec3 start, target;
    };
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, {9.f, 0.f, 0.f}},
        {{-2.f, 1.f, 3.f}, {4.f, 1.f, -5.f}},
        {{1.f, 0.f, 1.f}, {1.f, 6.f, 1.f}},  // straight up: the arc stays on the vertical line
    };
    for (const Case& c : cases) {
        std::vector<glm::vec3> points = generator.GenerateCurve(c.start, c.target);
        ASSERT_EQ(points.size(), 10u);
        EXPECT_EQ(points.front(), c.start);
        EXPECT_EQ(points.back(), c.target);
        // The expected curve is a quadratic Bezier with this control point. From (0, 0, 0) to (9,
        // 0, 0) the control point is (4.5, 15, 0), and the ten points lie at t = 0, 1/9, up to 1.
        const glm::vec3 control = (c.start + c.target) * 0.5f + glm::vec3(0.f, 15.f, 0.f);
        for (int i = 0; i < 10; ++i) {
            const float t = i / 9.f;
            const glm::vec3 expected = (1 - t) * (1 - t) * c.start + 2 * t * (1 - t) * control + t * t * c.target;
            EXPECT_NEAR(glm::distance(points[static_cast<std::size_t>(i)], expected), 0.f, 1e-4f) << i;
        }
    }
}

TEST(CurveGeneratorTest, LevelThrowPeaksAtTheFifthAndSixthPoints) {
    std::vector<glm::vec3> points = CurveGenerator().GenerateCurve({0.f, 2.f, 0.f}, {9.f, 2.f, 0.f});
    // The fifth and sixth points lie at t = 4/9 and 5/9, where the control point weighs 2 * 4/9 *
    // 5/9 = 40/81. That gives about 7.41, just under the 7.5 the curve reaches at t = 0.5, which
    // no point hits.
    const float peak = 40.f / 81.f * 15.f;
    EXPECT_NEAR(points[4].y - 2.f, peak, 1e-4f);
    EXPECT_NEAR(points[5].y - 2.f, peak, 1e-4f);
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LE(points[i].y - 2.f, peak + 1e-4f);
}

// An entity node with a mover, picked up at `home` under a parent and carried elsewhere.
struct MoverTest : ::testing::Test {
    tt_test::MatchingWorld w;
    engine::Node* parent = nullptr;
    engine::Node* node = nullptr;
    MoverBase* mover = nullptr;
    int ends = 0;
    glm::vec3 home{1.f, 0.f, 2.f};

    MoverTest() {
        parent = w.Root("Table");
        node = parent->CreateChild("Item");
        node->SetPosition(home);
        mover = node->AddComponent<MoverBase>();
        // The order matters: the item must be at home under the table when the mover is prepared,
        // and only then go to the hand, as the tests expect it back at the table.
        mover->StopMoving();
        node->SetParent(w.Root("Hand"), true);
    }
    std::function<void()> onEnd() {
        return [this] { ++ends; };
    }
    void seconds(float s) { w.seconds(s); }
};

TEST_F(MoverTest, MoveBackRunsLinearlyAtTheConfiguredSpeed) {
    EXPECT_FLOAT_EQ(mover->MovingBackSpeed(), 4.f);
    // Six units at speed 4 take 1.5 s: 3 units are done after 0.75 s, the move still runs at 1.45
    // s and has ended by 1.55 s.
    node->SetPosition(home + glm::vec3(6.f, 0.f, 0.f));
    mover->MoveBack(onEnd());
    EXPECT_EQ(node->Parent(), parent);
    seconds(0.75f);
    EXPECT_NEAR(node->Position().x, home.x + 3.f, 0.05f);  // halfway at half the time: linear
    seconds(0.7f);
    EXPECT_EQ(ends, 0);
    EXPECT_GT(glm::distance(node->Position(), home), 0.05f);
    seconds(0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(glm::distance(node->Position(), home), 0.f, 1e-4f);
    // The extra second shows that the end action runs once and is not repeated.
    seconds(1.f);
    EXPECT_EQ(ends, 1);
}

TEST_F(MoverTest, ThrowBackTurnsTowardHomeWithinAThirdAndFollowsTheArc) {
    const glm::vec3 start = home + glm::vec3(-6.f, 0.f, 0.f);
    node->SetPosition(start);
    mover->ThrowBack(onEnd(), 0.75f);
    EXPECT_EQ(node->Parent(), parent);
    // A third of 0.75 s is 0.25 s, so the turn is over by now. Home lies along +x from the start,
    // so facing it gives a dot product of 1.
    seconds(0.27f);
    EXPECT_NEAR(glm::dot(node->Forward(), glm::vec3(1.f, 0.f, 0.f)), 1.f, 1e-3f);
    // Mid-flight the item is high above the straight line.
    seconds(0.1f);
    EXPECT_GT(node->Position().y - home.y, 5.f);
    seconds(0.35f);
    EXPECT_EQ(ends, 0);
    seconds(0.05f);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(glm::distance(node->Position(), home), 0.f, 1e-3f);
}

TEST_F(MoverTest, ThrowBackWithoutRotationKeepsTheCarriedRotation) {
    mover->RotationNeeded = false;
    const glm::quat carried = engine::math::EulerToQuat({0.f, 30.f, 0.f});
    node->SetRotation(carried);
    node->SetPosition(home + glm::vec3(0.f, 0.f, 5.f));
    mover->ThrowBack(onEnd(), 0.75f);
    seconds(1.f);
    EXPECT_EQ(ends, 1);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(node->Rotation(), carried)), 1.f, 1e-5f);
}

TEST_F(MoverTest, DisablingTheNodeKillsTheMoveAndTheEndActionNeverRuns) {
    node->SetPosition(home + glm::vec3(4.f, 0.f, 0.f));
    mover->MoveBack(onEnd());
    // Four units at speed 4 take 1 s, so the move is cut halfway. The 2 s that follow would be
    // enough to finish it had switching the node on again resumed it.
    seconds(0.5f);
    node->SetActive(false);
    node->SetActive(true);
    const glm::vec3 stoppedAt = node->Position();
    seconds(2.f);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(node->Position(), stoppedAt);
}

}  // namespace
