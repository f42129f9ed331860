#pragma once
#include "game/levels/cloth/ClothMatchingLevel.h"

namespace GameplayLogic::Matching::ClothMatching {

class CharacterPointHandler;
class GenderRandomizer;

// The final cloth level: a fresh point layout and the other gender on every play.
class LastLevel : public ClothMatchingLevel {
    TT_TYPE(LastLevel)
public:
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;
    void OnEnable() override;

    bool IsUsedMan() const { return m_IsUsedMan; }
    int CharacterAmount() const;

protected:
    // The layout is chosen at run time.
    void getCharacterPoint() override {}

private:
    engine::Handle<CharacterPointHandler> m_CharacterPointHandler;
    engine::Handle<GenderRandomizer> m_GenderRandomizer;
};

}  // namespace GameplayLogic::Matching::ClothMatching
