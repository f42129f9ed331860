#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/content/Archive.h"

namespace engine {

// A colour (with alpha) over a particle's normalised age, linear between keys; it multiplies
// the particle's start colour. No keys: always white.
class ParticleGradient {
public:
    struct Key {
        float Time = 0.f;
        glm::vec4 Color{1.f};
        void Serialize(Archive& a) {
            a("m_Time", Time);
            a("m_Color", Color);
        }
    };

    ParticleGradient() = default;
    ParticleGradient(std::vector<Key> keys) : Keys(std::move(keys)) {}

    glm::vec4 Evaluate(float t) const;
    bool Empty() const { return Keys.empty(); }
    void Serialize(Archive& a) { a("m_Keys", Keys); }

    std::vector<Key> Keys;  // sorted by time
};

}  // namespace engine
