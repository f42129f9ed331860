#pragma once
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>

namespace engine {

// The one place where the engine's vectors turn into Bullet's and back.
inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace engine
