/*
 * Hands out random wander targets from the nodes below this one. setRefs fills the full list, and
 * GetPoint draws from a working copy that shrinks with each call and is refilled once empty. The
 * chosen position then passes through insideView, which pulls it towards the middle if the camera
 * cannot see it.
 */
#include "game/levels/character_car/CharacterPointGiver.h"

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/core/CameraManager.h"
#include "game/core/PlayView.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

namespace {
// Depth first, each node ahead of its own children.
void collect(engine::Node* node, std::vector<engine::Handle<engine::Node>>& out) {
    for (const std::unique_ptr<engine::Node>& child : node->Children()) {
        out.emplace_back(child.get());
        collect(child.get(), out);
    }
}
}  // namespace

void CharacterPointGiver::setRefs() {
    m_RawPoints.clear();
    if (engine::Node* node = GetNode()) collect(node, m_RawPoints);
}

glm::vec3 CharacterPointGiver::GetPoint() {
    // With three points the fourth call starts a new cycle, so the last point of one cycle may
    // come up again right away.
    if (m_Points.empty()) m_Points = m_RawPoints;
    if (m_Points.empty()) {
        // A character with nowhere to go stands where the giver is rather than failing.
        engine::Log::Error("[CharacterPointGiver] {0} has no points!", GetNode()->Name());
        return GetNode()->Position();
    }
    const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Points.size())));
    engine::Handle<engine::Node> point = m_Points[index];
    // The point leaves the cycle even if its node is gone; that turn yields the giver's own
    // position.
    m_Points.erase(m_Points.begin() + static_cast<std::ptrdiff_t>(index));
    return insideView(point ? point->Position() : GetNode()->Position());
}

glm::vec3 CharacterPointGiver::insideView(const glm::vec3& point) const {
    CameraManager* cameras = CameraManager::Instance();
    engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr;
    if (!camera || m_RawPoints.empty() || PlayView::Contains(*camera, point)) return point;
    // On a narrow screen a point at the side may lie out of view: walk only as far as the view goes.
    glm::vec3 centre(0.f);
    int count = 0;
    for (const engine::Handle<engine::Node>& raw : m_RawPoints)
        if (raw) {
            centre += raw->Position();
            ++count;
        }
    // Every handle may be dead although the list is not empty, and the division below needs a
    // count above zero.
    if (count == 0) return point;
    centre /= static_cast<float>(count);
    // Moves a tenth of the way per step. From x = 10 with the centre at 0 it tries 9, 8, 7 and so
    // on, and returns the first one in view.
    for (int step = 1; step <= 10; ++step) {
        const glm::vec3 nearer = glm::mix(point, centre, step / 10.f);
        if (PlayView::Contains(*camera, nearer)) return nearer;
    }
    // Reached when no step was in view, so the result may itself be out of view.
    return centre;
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::CharacterPointGiver)
