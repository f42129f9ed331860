#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace GameplayLogic::Matching::ClothMatching {

class ClothEntityConfig;
class DummyEntity;

// The single floating copy of a piece that follows the finger during a drag.
class Dummy : public engine::Behaviour {
    TT_TYPE(Dummy)
public:
    void setRefs() override;
    // Activates the copy and draws only the part of the piece's type.
    void Show(const ClothEntityConfig* config);
    void Hide();

    const std::vector<engine::Handle<DummyEntity>>& ClothEntities() const { return m_ClothEntities; }

private:
    std::vector<engine::Handle<DummyEntity>> m_ClothEntities;
};

}  // namespace GameplayLogic::Matching::ClothMatching
