#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// The wander targets of a level's characters: every point is handed out once before any repeats,
// so characters sharing a giver spread over the whole floor.
class CharacterPointGiver : public engine::Behaviour {
    TT_TYPE(CharacterPointGiver)
public:
    // Every descendant of the node (not the node itself), in hierarchy order; gathered on load.
    void setRefs() override;

    // The world position of a point not yet given in this cycle (the node's own without points).
    glm::vec3 GetPoint();

    const std::vector<engine::Handle<engine::Node>>& RawPoints() const { return m_RawPoints; }

private:
    // `point`, or the nearest point towards the middle of all points that the camera shows.
    glm::vec3 insideView(const glm::vec3& point) const;
    std::vector<engine::Handle<engine::Node>> m_RawPoints;
    std::vector<engine::Handle<engine::Node>> m_Points;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching
