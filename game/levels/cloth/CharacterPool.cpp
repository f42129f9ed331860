/*
 * Collects the pooled characters and the drag copy, and lends out dressing handlers by gender and
 * number. Each request clears the stage first, then refills one shared list.
 */
#include "game/levels/cloth/CharacterPool.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/levels/cloth/Dummy.h"
#include "game/levels/cloth/Man.h"
#include "game/levels/cloth/Woman.h"

namespace GameplayLogic::Matching::ClothMatching {

// The handles are taken while the characters are below this node. A level later moves them under
// itself, and the handles still reach them.
void CharacterPool::setRefs() {
    engine::Node* node = GetNode();
    m_Women.clear();
    for (Woman* woman : node->GetComponentsInChildren<Woman>(true)) m_Women.emplace_back(woman);
    m_Men.clear();
    for (Man* man : node->GetComponentsInChildren<Man>(true)) m_Men.emplace_back(man);
    m_Dummy = node->GetComponentInChildren<ClothMatching::Dummy>(true);
}

const std::vector<CharacterDressingHandler*>& CharacterPool::GetDressingHandlers(int amount, bool isMan) {
    // Both genders are switched off, so nobody from the level before stays visible when the next
    // one uses fewer characters or the other gender.
    for (auto& woman : m_Women)
        if (Woman* w = woman.Get()) w->GetNode()->SetActive(false);
    for (auto& man : m_Men)
        if (Man* m = man.Get()) m->GetNode()->SetActive(false);
    m_DressingHandlers.clear();
    const int available = static_cast<int>(isMan ? m_Men.size() : m_Women.size());
    if (amount > available)
        engine::Log::Error("The character pool has {0} characters of the gender, {1} were asked for", available, amount);
    // Asked for 4 with 3 available, it logs the error and lists at most 3, so callers must go by
    // the size of the list, not by the amount they asked for.
    for (int i = 0; i < amount && i < available; ++i) {
        CharacterBase* character = isMan ? static_cast<CharacterBase*>(m_Men[static_cast<std::size_t>(i)].Get())
                                         : static_cast<CharacterBase*>(m_Women[static_cast<std::size_t>(i)].Get());
        if (character && character->DressingHandler()) m_DressingHandlers.push_back(character->DressingHandler());
    }
    return m_DressingHandlers;
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::CharacterPool)
