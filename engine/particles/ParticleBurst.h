#pragma once
#include "engine/content/Archive.h"

namespace engine {

// `Count` particles at once, `Time` seconds into each cycle of the system, repeated `Cycles`
// times `Interval` seconds apart (Cycles 0: for as long as the cycle lasts).
struct ParticleBurst {
    float Time = 0.f;
    int Count = 10;
    int Cycles = 1;
    float Interval = 0.1f;

    void Serialize(Archive& a) {
        a("m_Time", Time);
        a("m_Count", Count);
        a("m_Cycles", Cycles);
        a("m_Interval", Interval);
    }
};

}  // namespace engine
