#pragma once
#include <vector>

#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/CameraData.h"

namespace GameplayLogic::Matching::ClothMatching {

// One layout of the places characters stand on (its direct children) and the camera pose for it.
class CharacterPointData : public engine::Behaviour {
    TT_TYPE(CharacterPointData)
public:
    ::CameraData CameraData;

    void Serialize(engine::Archive& a) override { a("CameraData", CameraData); }
    void setRefs() override;

    const std::vector<engine::Handle<engine::Node>>& Points() const { return m_Points; }
    int Amount() const { return static_cast<int>(m_Points.size()); }

private:
    std::vector<engine::Handle<engine::Node>> m_Points;
};

}  // namespace GameplayLogic::Matching::ClothMatching
