#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Sprite.h"
#include "game/core/Level.h"

namespace engine {
class ParticleSystem;
}

namespace GameplayLogic::Matching::ClothMatching {

class CharacterDressingHandler;
class CharacterPointData;
class ClothRandomizer;

// A cloth level: stands pooled characters of one gender on its points, has them dressed
// wrongly, and is won when every one of them is correctly dressed.
class ClothMatchingLevel : public ::Level {
    TT_TYPE(ClothMatchingLevel)
public:
    // Raised when the last character of any cloth level becomes correctly dressed.
    static inline engine::Event<> onWin;

    void Serialize(engine::Archive& a) override;
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;
    void OnEnable() override;
    void OnDisable() override;

    int CorrectOutfits() const { return m_CorrectOutfits; }
    bool IsUsedMan() const { return m_IsUsedMan; }
    CharacterPointData* GetCharacterPointData() const { return m_CharacterPointData.Get(); }
    ClothRandomizer* GetClothRandomizer() const { return m_ClothRandomizer.Get(); }

protected:
    // Finds the level's point layout; the last level chooses its layout when enabled instead.
    virtual void getCharacterPoint();
    bool isAllCorrect() const;

    bool m_IsUsedMan = false;
    // The counter's icon: characters dressed alike out of all of them.
    engine::ui::Sprite* m_CounterIcon = nullptr;
    engine::Handle<ClothRandomizer> m_ClothRandomizer;
    engine::Handle<engine::ParticleSystem> m_WinVFX;
    engine::Handle<CharacterPointData> m_CharacterPointData;
    int m_CorrectOutfits = 0;

private:
    void onCorrectOutfit();
    void getCharacters();

    std::vector<engine::Handle<CharacterDressingHandler>> m_Subscribed;
    engine::TweenHandle m_CompletionCall;
};

}  // namespace GameplayLogic::Matching::ClothMatching
