#pragma once
#include <vector>

#include "engine/content/Archive.h"

namespace engine {

// A multiplier over a particle's normalised age (0 at birth, 1 at death), linear between keys.
// No keys: always 1.
class ParticleCurve {
public:
    struct Key {
        float Time = 0.f;
        float Value = 1.f;
        void Serialize(Archive& a) {
            a("m_Time", Time);
            a("m_Value", Value);
        }
    };

    ParticleCurve() = default;
    ParticleCurve(std::vector<Key> keys) : Keys(std::move(keys)) {}

    float Evaluate(float t) const;
    bool Empty() const { return Keys.empty(); }
    void Serialize(Archive& a) { a("m_Keys", Keys); }

    std::vector<Key> Keys;  // sorted by time
};

}  // namespace engine
