#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/levels/cloth/CharacterBase.h"
#include "game/levels/cloth/WomanVisualData.h"

namespace GameplayLogic::Matching::ClothMatching {

// A woman: hair and skin drawn from the women's looks.
class Woman : public Character<WomanVisualData> {
    TT_TYPE(Woman)

protected:
    const WomanVisualData* m_VisualData() const override;
};

}  // namespace GameplayLogic::Matching::ClothMatching
