/*
 * Feeds each draw from one generator, built on first use with a constant seed, so the sequence
 * repeats from run to run until Seed changes it.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g{0x7d1d7u};
    return g;
}
}  // namespace

std::mt19937_64& Random::Generator() { return gen(); }
void Random::Seed(std::uint64_t seed) { gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns its lower bound without drawing; Range(0, 3) yields 0, 1
    // or 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen());
}

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 random bits over [0, 2^24] inclusive make both ends reachable.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    float t = static_cast<float>(d(gen())) / static_cast<float>(1u << 24);
    return a + (b - a) * t;
}

float Random::Value() { return Range(0.f, 1.f); }

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Redraws points of the enclosing cube until one lies in the ball; about 52% pass (pi/6),
        // so the draws used per call vary.
        glm::vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace engine
