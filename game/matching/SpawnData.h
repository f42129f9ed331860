#pragma once
#include <glm/vec3.hpp>

#include "engine/content/Archive.h"

namespace GameplayLogic::Matching {

class MatchingEntityBase;

// A spawn point recorded from a scene entity: world position and world Euler angles in [0, 360).
class SpawnData {
public:
    glm::vec3 Position{0.f};
    glm::vec3 Rotation{0.f};

    SpawnData() = default;
    explicit SpawnData(const MatchingEntityBase* entity);
    virtual ~SpawnData() = default;

    virtual void Serialize(engine::Archive& a) {
        a("Position", Position);
        a("Rotation", Rotation);
    }
};

}  // namespace GameplayLogic::Matching
