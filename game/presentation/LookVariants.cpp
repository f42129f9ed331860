/*
 * Swaps the meshes of named descendants to one of several looks. Each enable takes the next turn
 * from a counter shared by all instances whose first look starts with the same mesh, then advances
 * it.
 */
#include "game/presentation/LookVariants.h"

#include <map>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/FindingChildExtension.h"

namespace GameplayLogic {

namespace {
// The next turn of each list of shapes, keyed by its first part's mesh: every copy of one prefab shares it.
std::map<const engine::Mesh*, int>& turns() {
    // Created on first use and kept until the program ends, so turns carry on between levels.
    static std::map<const engine::Mesh*, int> next;
    return next;
}
}  // namespace

void LookVariants::Part::Serialize(engine::Archive& a) {
    a("Node", Node);
    a("Mesh", Mesh);
}

void LookVariants::Look::Serialize(engine::Archive& a) { a("Parts", Parts); }

void LookVariants::Serialize(engine::Archive& a) { a("m_Looks", m_Looks); }

void LookVariants::OnEnable() {
    if (m_Looks.empty() || m_Looks.front().Parts.empty()) return;
    // A new key starts at 0, so three looks are worn as 0, 1, 2, 0.
    int& turn = turns()[m_Looks.front().Parts.front().Mesh];
    Wear(turn);
    turn = (turn + 1) % static_cast<int>(m_Looks.size());
}

void LookVariants::Wear(int index) {
    if (m_Looks.empty()) return;
    const int count = static_cast<int>(m_Looks.size());
    // The second modulo handles negatives: with 3 looks, -1 becomes 2.
    m_current = ((index % count) + count) % count;
    for (const Part& part : m_Looks[static_cast<std::size_t>(m_current)].Parts) {
        auto* renderer = SDK::Extensions::FindingChildExtension::FindDeepChild<engine::MeshRenderer>(GetNode(), part.Node);
        // An unmatched part keeps its present mesh; the remaining parts still change.
        if (!renderer || !part.Mesh) continue;
        renderer->SetSharedMesh(part.Mesh);
    }
}

}  // namespace GameplayLogic

TT_REGISTER_COMPONENT(GameplayLogic::LookVariants)
