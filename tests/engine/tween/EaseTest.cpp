/*
 * Checks the easing curves against one constant table, kCases, which the tests walk row by row.
 * Sampled values are compared first, then exact ends, clamping and continuity, and last the
 * mapping between enum values and names. A new curve needs a row here, because the name test
 * compares the row count with the number of entries in EnumNames<Ease>().
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// Rows in kCases fill these fields by position, so reordering them means rewriting the table.
struct EaseCase {
    Ease ease;
    // The exact spelling that the name lookups must give and accept; it also labels failures,
    // since one test covers many curves.
    const char* name;
    // Rounded to seven decimals: InQuart at 0.25 is 0.00390625, stored as 0.0039062, an error far
    // below the 2e-6 tolerance. Values may leave 0..1, as OutBack does with 1.0876975 at 0.5.
    std::array<float, 5> expected;  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values worked out in double precision from the closed-form curves (back overshoot
// 1.70158, in-out back 1.70158 * 1.525, elastic period 0.3 / 0.45, bounce 7.5625 and 2.75).
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", {0.0000000f, 0.2500000f, 0.5000000f, 0.7500000f, 1.0000000f}},
    {Ease::InSine, "InSine", {0.0000000f, 0.0761205f, 0.2928932f, 0.6173166f, 1.0000000f}},
    {Ease::OutSine, "OutSine", {0.0000000f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0000000f}},
    {Ease::InOutSine, "InOutSine", {0.0000000f, 0.1464466f, 0.5000000f, 0.8535534f, 1.0000000f}},
    {Ease::InQuad, "InQuad", {0.0000000f, 0.0625000f, 0.2500000f, 0.5625000f, 1.0000000f}},
    {Ease::OutQuad, "OutQuad", {0.0000000f, 0.4375000f, 0.7500000f, 0.9375000f, 1.0000000f}},
    {Ease::InOutQuad, "InOutQuad", {0.0000000f, 0.1250000f, 0.5000000f, 0.8750000f, 1.0000000f}},
    {Ease::InCubic, "InCubic", {0.0000000f, 0.0156250f, 0.1250000f, 0.4218750f, 1.0000000f}},
    {Ease::OutCubic, "OutCubic", {0.0000000f, 0.5781250f, 0.8750000f, 0.9843750f, 1.0000000f}},
    {Ease::InOutCubic, "InOutCubic", {0.0000000f, 0.0625000f, 0.5000000f, 0.9375000f, 1.0000000f}},
    {Ease::InQuart, "InQuart", {0.0000000f, 0.0039062f, 0.0625000f, 0.3164062f, 1.0000000f}},
    {Ease::OutQuart, "OutQuart", {0.0000000f, 0.6835938f, 0.9375000f, 0.9960938f, 1.0000000f}},
    {Ease::InOutQuart, "InOutQuart", {0.0000000f, 0.0312500f, 0.5000000f, 0.9687500f, 1.0000000f}},
    {Ease::InQuint, "InQuint", {0.0000000f, 0.0009766f, 0.0312500f, 0.2373047f, 1.0000000f}},
    {Ease::OutQuint, "OutQuint", {0.0000000f, 0.7626953f, 0.9687500f, 0.9990234f, 1.0000000f}},
    {Ease::InOutQuint, "InOutQuint", {0.0000000f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0000000f}},
    {Ease::InExpo, "InExpo", {0.0000000f, 0.0055243f, 0.0312500f, 0.1767767f, 1.0000000f}},
    {Ease::OutExpo, "OutExpo", {0.0000000f, 0.8232233f, 0.9687500f, 0.9944757f, 1.0000000f}},
    {Ease::InOutExpo, "InOutExpo", {0.0000000f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0000000f}},
    {Ease::InCirc, "InCirc", {0.0000000f, 0.0317542f, 0.1339746f, 0.3385622f, 1.0000000f}},
    {Ease::OutCirc, "OutCirc", {0.0000000f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0000000f}},
    {Ease::InOutCirc, "InOutCirc", {0.0000000f, 0.0669873f, 0.5000000f, 0.9330127f, 1.0000000f}},
    {Ease::InBack, "InBack", {0.0000000f, -0.0641366f, -0.0876975f, 0.1825903f, 1.0000000f}},
    {Ease::OutBack, "OutBack", {0.0000000f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0000000f}},
    {Ease::InOutBack, "InOutBack", {0.0000000f, -0.0996818f, 0.5000000f, 1.0996818f, 1.0000000f}},
    {Ease::InElastic, "InElastic", {0.0000000f, -0.0055243f, -0.0156250f, 0.0883883f, 1.0000000f}},
    {Ease::OutElastic, "OutElastic", {0.0000000f, 0.9116117f, 1.0156250f, 1.0055243f, 1.0000000f}},
    {Ease::InOutElastic, "InOutElastic", {0.0000000f, 0.0119694f, 0.5000000f, 0.9880306f, 1.0000000f}},
    {Ease::InBounce, "InBounce", {0.0000000f, 0.0273438f, 0.2343750f, 0.5273438f, 1.0000000f}},
    {Ease::OutBounce, "OutBounce", {0.0000000f, 0.4726562f, 0.7656250f, 0.9726562f, 1.0000000f}},
    {Ease::InOutBounce, "InOutBounce", {0.0000000f, 0.1171875f, 0.5000000f, 0.8828125f, 1.0000000f}},
};

}  // namespace

// Quarter steps reach both halves of the in-out curves and, with breaks at 1/2.75, 2/2.75 and
// 2.5/2.75 (about 0.364, 0.727 and 0.909), all four pieces of OutBounce.
TEST(EaseTest, EveryCurveMatchesItsClosedFormAtQuarterSteps) {
    // These values are exact in binary floating point, so the inputs add no rounding error.
    const float ts[5] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
    for (const auto& c : kCases)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EvaluateEase(c.ease, ts[i]), c.expected[i], 2e-6f) << c.name << " at t = " << ts[i];
}

TEST(EaseTest, EndsAreExactAndPiecewiseCurvesJoinWithoutJumps) {
    for (const auto& c : kCases) {
        // Equality is exact on purpose: the plain exponential formula 2^(10t - 10) gives about
        // 0.00098 at t = 0, not 0.
        EXPECT_EQ(EvaluateEase(c.ease, 0.f), 0.f) << c.name;
        EXPECT_EQ(EvaluateEase(c.ease, 1.f), 1.f) << c.name;
        // Unclamped, InQuad would return 0.25 here and 2.25 at 1.5.
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.f) << c.name << " clamps below 0";
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.f) << c.name << " clamps above 1";
        // In-out halves and bounce pieces must meet: no step larger than the steepest slope allows.
        float previous = EvaluateEase(c.ease, 0.f);
        // The step count and the 0.05 limit belong together. OutCirc is steepest at its start: its
        // first step of 0.001 rises by sqrt(1 - 0.999^2), about 0.045. With 500 steps that rise
        // would be about 0.063 and fail.
        for (int i = 1; i <= 1000; ++i) {
            float v = EvaluateEase(c.ease, static_cast<float>(i) / 1000.f);
            ASSERT_LT(std::abs(v - previous), 0.05f) << c.name << " jumps near t = " << i / 1000.f;
            previous = v;
        }
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesFallBackWithAWarning) {
    std::set<std::string> names;
    for (const auto& c : kCases) {
        EXPECT_EQ(EaseName(c.ease), c.name);
        EXPECT_EQ(EaseFromName(c.name, Ease::Linear), c.ease);
        names.insert(c.name);
    }
    // The set drops duplicates, so equal sizes mean that no two curves share a name.
    EXPECT_EQ(names.size(), std::size(kCases));
    EXPECT_EQ(EnumNames<Ease>().entries.size(), std::size(kCases)) << "every curve is nameable from content";

    // Must exist before the lookup below, whose warning it has to record.
    Log::Capture capture;
    EXPECT_EQ(EaseFromName("OutWobble"), kDefaultEase);
    // Pins the default, because the expected warning text spells out OutQuad.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_TRUE(capture.Contains("Unknown ease \"OutWobble\", using OutQuad.", LogLevel::Warning));
}
