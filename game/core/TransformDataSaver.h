#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"

namespace SDK::Utilities {

// Remembers a node's parent and pose so that it can be put back later.
class TransformDataSaver {
public:
    explicit TransformDataSaver(engine::Node* target) : m_TargetTransform(target) {}

    void Save(bool saveLocal);
    void Restore();

    engine::Node* Parent() const { return m_Parent.Get(); }
    const glm::vec3& Position() const { return m_Position; }
    const glm::quat& Rotation() const { return m_Rotation; }

private:
    engine::Handle<engine::Node> m_TargetTransform;
    bool m_SaveLocal = false;
    engine::Handle<engine::Node> m_Parent;
    glm::vec3 m_Position{0.f};
    glm::quat m_Rotation{1.f, 0.f, 0.f, 0.f};
};

}  // namespace SDK::Utilities
