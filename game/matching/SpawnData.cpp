/*
 * Captures an entity's pose once; a null entity, or one without a node, leaves both vectors at
 * zero.
 */
#include "game/matching/SpawnData.h"

#include "game/matching/MatchingEntityBase.h"

namespace GameplayLogic::Matching {

SpawnData::SpawnData(const MatchingEntityBase* entity) {
    const engine::Node* node = entity ? entity->GetNode() : nullptr;
    if (!node) return;
    Position = node->Position();
    Rotation = node->EulerAngles();
}

}  // namespace GameplayLogic::Matching
