#include "game/levels/character_car/CharacterPointGiver.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

namespace {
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
    if (m_Points.empty()) m_Points = m_RawPoints;
    if (m_Points.empty()) {
        // A character with nowhere to go stands where the giver is rather than failing.
        engine::Log::Error("[CharacterPointGiver] {0} has no points!", GetNode()->Name());
        return GetNode()->Position();
    }
    const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Points.size())));
    engine::Handle<engine::Node> point = m_Points[index];
    m_Points.erase(m_Points.begin() + static_cast<std::ptrdiff_t>(index));
    return point ? point->Position() : GetNode()->Position();
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::CharacterPointGiver)
