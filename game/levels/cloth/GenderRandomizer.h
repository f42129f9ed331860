#pragma once
#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace GameplayLogic::Matching::ClothMatching {

// Alternates men and women from one play of the last level to the next.
class GenderRandomizer : public engine::Behaviour {
    TT_TYPE(GenderRandomizer)
public:
    // Hands out the current gender, then flips it.
    void GetGender(bool& isMan) {
        isMan = m_IsUsedMan;
        m_IsUsedMan = !m_IsUsedMan;
    }

    void Serialize(engine::Archive& a) override { a("m_IsUsedMan", m_IsUsedMan); }

private:
    bool m_IsUsedMan = false;
};

}  // namespace GameplayLogic::Matching::ClothMatching
