#pragma once
#include <map>

#include "engine/content/TypeRegistry.h"
#include "game/levels/character_car/CharacterHandlerBase.h"
#include "game/levels/character_car/DressedCharacter.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// The spawner of dressed characters; with m_NeedPairs each colour's characters come as couples.
class DressedCharacterHandler : public CharacterHandlerBase<DressedCharacter> {
    TT_TYPE(DressedCharacterHandler)
public:
    void Serialize(engine::Archive& a) override;
    void OnEnable() override;

    void SetNeedPairs(bool needPairs) { m_NeedPairs = needPairs; }

protected:
    void initCharacterConfig(DressedCharacter* character) override;

private:
    bool m_NeedPairs = false;
    // Per colour, the gender of a character still waiting for its partner.
    std::map<const CharacterCarMatchingConfig*, bool> m_CharacterColorGender;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching
