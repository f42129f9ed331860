#pragma once
#include "game/levels/cloth/ClothRandomizer.h"

namespace GameplayLogic::Matching::ClothMatching {

class ClothConfigHandler;
class LastLevel;

// The last level's randomizer: draws as many outfits as the chosen layout has points first.
class LastLevelClothRandomizer : public ClothRandomizer {
    TT_TYPE(LastLevelClothRandomizer)
public:
    void setRefs() override;
    // The outfits are drawn at run time, so there is no amount to check.
    void CheckContent(engine::ContentReport&) const override {}
    void Randomize(const std::vector<CharacterDressingHandler*>& handlers) override;

private:
    engine::Handle<LastLevel> m_LastLevel;
    engine::Handle<ClothConfigHandler> m_ClothConfigHandler;
};

}  // namespace GameplayLogic::Matching::ClothMatching
