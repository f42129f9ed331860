#include "engine/particles/ParticleCurve.h"

#include <algorithm>

namespace engine {

float ParticleCurve::Evaluate(float t) const {
    if (Keys.empty()) return 1.f;
    if (t <= Keys.front().Time) return Keys.front().Value;
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        const Key& a = Keys[i - 1];
        const Key& b = Keys[i];
        if (t > b.Time) continue;
        float span = b.Time - a.Time;
        float f = span > 0.f ? (t - a.Time) / span : 1.f;
        return a.Value + (b.Value - a.Value) * f;
    }
    return Keys.back().Value;
}

}  // namespace engine
