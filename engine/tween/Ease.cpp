/*
 * Maps a tween's progress to eased progress with one formula per curve, and looks up curves by
 * name. EvaluateEase settles both ends first, so the formulas see only values between 0 and 1.
 * Many out curves are their in curve mirrored, and in-out curves join two half-size copies at 0.5.
 * Back and elastic results can leave the 0 to 1 range, so code using them must accept values
 * beyond its end points.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the back curves (about 10 % past the end).
constexpr float kBack = 1.70158f;
// In-out curves halve the height of each part, which would halve the overshoot too; the larger
// factor, about 2.595, keeps it near 10 %.
constexpr float kBackInOut = kBack * 1.525f;
// Elastic curves ring with a period of 0.3 (0.45 for the in-out curve) of the duration.
constexpr float kElastic = 2.f * kPi / 3.f;
constexpr float kElasticInOut = 2.f * kPi / 4.5f;

// Four arcs of one parabola, which meet at height 1. As n equals d * d, the first reaches 1 at t =
// 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375, each dip a quarter as deep as the one
// before.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        // Shifts t to the middle of the arc, its lowest point: t = 0.5 becomes about -0.045 and
        // the result is 0.765625.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inPow(float t, int p) { return std::pow(t, static_cast<float>(p)); }
float outPow(float t, int p) { return 1.f - std::pow(1.f - t, static_cast<float>(p)); }
float inOutPow(float t, int p) {
    float fp = static_cast<float>(p);
    // The factor 2^(p-1) brings the first half to exactly 0.5 at the middle, where the mirrored
    // second half starts. For p = 3, t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
    return t < 0.5f ? std::pow(2.f, fp - 1.f) * std::pow(t, fp) : 1.f - std::pow(-2.f * t + 2.f, fp) / 2.f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // Exact ends, so that a finished tween lands on its end value whatever the curve.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine: return std::sin(t * kPi / 2.f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f) / 2.f;
        case Ease::InCubic: return inPow(t, 3);
        case Ease::OutCubic: return outPow(t, 3);
        case Ease::InOutCubic: return inOutPow(t, 3);
        case Ease::InQuart: return inPow(t, 4);
        case Ease::OutQuart: return outPow(t, 4);
        case Ease::InOutQuart: return inOutPow(t, 4);
        case Ease::InQuint: return inPow(t, 5);
        case Ease::OutQuint: return outPow(t, 5);
        case Ease::InOutQuint: return inOutPow(t, 5);
        // At t = 0 this formula would give 2^-10, about 0.001, so the start relies on the early
        // return above.
        case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) / 2.f;
        // Dips below zero before rising: t = 0.4 gives about -0.099.
        case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which mirrors InBack: t = 0.6 gives about 1.099.
            float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            if (t < 0.5f) {
                float u = 2.f * t;
                return u * u * ((kBackInOut + 1.f) * u - kBackInOut) / 2.f;
            } else {
                float u = 2.f * t - 2.f;
                return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) / 2.f;
            }
        // The power term swells the swing towards the end, and the offset 10.75 puts the sine at
        // -1 for t = 1, so the negated curve arrives at 1.
        case Ease::InElastic: return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElastic);
        case Ease::OutElastic: return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * kElastic) + 1.f;
        case Ease::InOutElastic:
            // The offset 11.125 puts the sine at -1 for t = 0.5, so both halves meet at 0.5.
            return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * kElasticInOut)) / 2.f
                            : std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * kElasticInOut) / 2.f + 1.f;
        case Ease::InBounce: return 1.f - outBounce(1.f - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height, the first reversed: t
            // = 0.25 gives (1 - 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.f - outBounce(1.f - 2.f * t)) / 2.f : (1.f + outBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value that matches no case, which then behaves as linear.
    return t;
}

// An unknown name costs a warning, not a failure: the caller gets its fallback, whatever the
// lookup left in e.
Ease EaseFromName(std::string_view name, Ease fallback) {
    Ease e = fallback;
    if (!EnumNames<Ease>().FromName(name, e)) {
        Log::Warning("Unknown ease \"{0}\", using {1}.", std::string(name), std::string(EaseName(fallback)));
        return fallback;
    }
    return e;
}

std::string_view EaseName(Ease ease) { return EnumNames<Ease>().ToName(ease); }

}  // namespace engine
