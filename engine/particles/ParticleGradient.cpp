#include "engine/particles/ParticleGradient.h"

namespace engine {

glm::vec4 ParticleGradient::Evaluate(float t) const {
    if (Keys.empty()) return glm::vec4(1.f);
    if (t <= Keys.front().Time) return Keys.front().Color;
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        const Key& a = Keys[i - 1];
        const Key& b = Keys[i];
        if (t > b.Time) continue;
        float span = b.Time - a.Time;
        float f = span > 0.f ? (t - a.Time) / span : 1.f;
        return glm::mix(a.Color, b.Color, f);
    }
    return Keys.back().Color;
}

}  // namespace engine
