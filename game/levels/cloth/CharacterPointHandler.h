#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace GameplayLogic::Matching::ClothMatching {

class CharacterPointData;

// The last level's point layouts, handed out without repetition until all were used.
class CharacterPointHandler : public engine::Behaviour {
    TT_TYPE(CharacterPointHandler)
public:
    void setRefs() override;
    CharacterPointData* GetPointData();

    const std::vector<engine::Handle<CharacterPointData>>& RawCharacterPointData() const {
        return m_RawCharacterPointData;
    }

private:
    std::vector<engine::Handle<CharacterPointData>> m_RawCharacterPointData;
    std::vector<engine::Handle<CharacterPointData>> m_CharacterPointData;
};

}  // namespace GameplayLogic::Matching::ClothMatching
