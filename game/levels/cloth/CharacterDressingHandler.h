#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace GameplayLogic::Matching::ClothMatching {

class ClothEntity;
class ClothRandomizer;

// Watches a character's slots once the level has started and locks the character the moment
// all its pieces belong to one outfit.
class CharacterDressingHandler : public engine::Behaviour {
    TT_TYPE(CharacterDressingHandler)
public:
    engine::Event<> onCorrectOutfit;

    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    // Overlapping pairs of slots must share an outfit; an empty hat slot is right only when
    // that outfit has no hat. Excluded kinds are skipped.
    bool IsCorrectOutfit() const;
    void Init(ClothRandomizer* level);

    const std::vector<engine::Handle<ClothEntity>>& ClothEntities() const { return m_ClothEntities; }

private:
    void onLevelStarted();
    void onChangedCloth();
    void unsubscribeSlots();

    std::vector<engine::Handle<ClothEntity>> m_ClothEntities;
    engine::Handle<ClothRandomizer> m_Level;
    bool m_WaitingForStart = false;
    bool m_Listening = false;
};

}  // namespace GameplayLogic::Matching::ClothMatching
