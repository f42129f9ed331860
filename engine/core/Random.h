#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <random>

namespace engine {

// The engine's one random source. Integer ranges exclude the top; float ranges include both ends.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    static std::mt19937_64& Generator();
};

}  // namespace engine
