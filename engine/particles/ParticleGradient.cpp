/*
 * Blends colour and alpha together between keys, returning white first when there is no key to
 * sample.
 */
#include "engine/particles/ParticleGradient.h"

#include "engine/particles/ParticleKeys.h"

namespace engine {

glm::vec4 ParticleGradient::Evaluate(float t) const {
    if (Keys.empty()) return glm::vec4(1.f);
    return SampleKeys(Keys, t, &Key::Color, [](const glm::vec4& a, const glm::vec4& b, float f) { return glm::mix(a, b, f); });
}

}  // namespace engine
