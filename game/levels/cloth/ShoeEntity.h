#pragma once
#include "game/levels/cloth/ClothEntity.h"

namespace GameplayLogic::Matching::ClothMatching {

// The shoe slot: taking shoes off also shows the bare "FOOT" node of the character.
class ShoeEntity : public ClothEntity {
    TT_TYPE(ShoeEntity)
public:
    void setRefs() override;
    void Hide() override;

private:
    engine::Handle<engine::Node> m_Feet;
};

}  // namespace GameplayLogic::Matching::ClothMatching
