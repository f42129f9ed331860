/*
 * Returns 1 for an empty curve before sampling, because SampleKeys reads the first key
 * unconditionally.
 */
#include "engine/particles/ParticleCurve.h"

#include "engine/particles/ParticleKeys.h"

namespace engine {

float ParticleCurve::Evaluate(float t) const {
    if (Keys.empty()) return 1.f;
    return SampleKeys(Keys, t, &Key::Value, [](float a, float b, float f) { return a + (b - a) * f; });
}

}  // namespace engine
