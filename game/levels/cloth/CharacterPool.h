#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace GameplayLogic::Matching::ClothMatching {

class CharacterDressingHandler;
class Dummy;
class Man;
class Woman;

// The men and women shared by every cloth level, and the one drag copy.
class CharacterPool : public SDK::Patterns::Singleton<CharacterPool> {
    TT_TYPE(CharacterPool)
public:
    void setRefs() override;

    // Deactivates every pooled character, then lists the handlers of the first `amount` of
    // one gender. The same list object on every call.
    const std::vector<CharacterDressingHandler*>& GetDressingHandlers(int amount, bool isMan);

    ClothMatching::Dummy* GetDummy() const { return m_Dummy.Get(); }
    const std::vector<engine::Handle<Woman>>& Women() const { return m_Women; }
    const std::vector<engine::Handle<Man>>& Men() const { return m_Men; }

private:
    std::vector<engine::Handle<Woman>> m_Women;
    std::vector<engine::Handle<Man>> m_Men;
    engine::Handle<ClothMatching::Dummy> m_Dummy;
    std::vector<CharacterDressingHandler*> m_DressingHandlers;
};

}  // namespace GameplayLogic::Matching::ClothMatching
