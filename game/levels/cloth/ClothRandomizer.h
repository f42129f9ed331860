#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/levels/cloth/eClothType.h"

namespace GameplayLogic::Matching::ClothMatching {

class CharacterDressingHandler;
class ClothEntity;
class ClothEntityConfig;
class OutfitConfig;

// Deals the pieces of the level's outfits out to the characters at random, then makes sure
// nobody starts out correctly dressed.
class ClothRandomizer : public engine::Behaviour {
    TT_TYPE(ClothRandomizer)
public:
    void Serialize(engine::Archive& a) override;
    // The level's first point layout must have one point per outfit.
    void CheckContent(engine::ContentReport& report) const override;

    virtual void Randomize(const std::vector<CharacterDressingHandler*>& handlers);

    bool IsExcluded(eClothType type) const;
    int TotatlOutfitAmount() const { return static_cast<int>(m_CharacterDressingHandlers.size()); }
    const std::vector<CharacterDressingHandler*>& DressingHandlers() const { return m_CharacterDressingHandlers; }
    const std::vector<const OutfitConfig*>& UsedClothConfigs() const { return m_UsedClothConfigs; }
    void SetUsedClothConfigs(std::vector<const OutfitConfig*> outfits) { m_UsedClothConfigs = std::move(outfits); }
    void SetExcludedClothes(std::vector<eClothType> kinds) { m_ExcludedClothes = std::move(kinds); }

protected:
    std::vector<eClothType> m_ExcludedClothes;
    std::vector<const OutfitConfig*> m_UsedClothConfigs;

private:
    void changeCharacter(int index);

    std::vector<CharacterDressingHandler*> m_CharacterDressingHandlers;
    std::vector<const ClothEntityConfig*> m_AvailableConfigs;
    std::vector<ClothEntity*> m_AvailableEntities;
    std::vector<ClothEntity*> m_TemporaryEntities;
};

}  // namespace GameplayLogic::Matching::ClothMatching
