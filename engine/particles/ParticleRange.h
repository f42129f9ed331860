#pragma once
#include "engine/content/Archive.h"

namespace engine {

// A value drawn uniformly from [Min, Max] for each new particle (equal ends: a constant).
struct ParticleRange {
    float Min = 1.f;
    float Max = 1.f;

    ParticleRange() = default;
    ParticleRange(float value) : Min(value), Max(value) {}
    ParticleRange(float min, float max) : Min(min), Max(max) {}

    void Serialize(Archive& a) {
        a("m_Min", Min);
        a("m_Max", Max);
    }
};

}  // namespace engine
