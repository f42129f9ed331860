#pragma once
#include <cstdint>

namespace engine {

// Frame time of the running runtime: scaled and unscaled deltas, time scale, frame count.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kHeadlessDeltaTime = 1.f / 60.f;

    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeSinceStart();          // scaled
    static float UnscaledTimeSinceStart();  // unscaled
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    static bool InFixedStep();
};

// The clock state one runtime owns; the static facade above reads the current runtime's.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    std::int64_t frameCount = 0;
    double fixedAccumulator = 0.0;
    bool inFixedStep = false;
};

}  // namespace engine
