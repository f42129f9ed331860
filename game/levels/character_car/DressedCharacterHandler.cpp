/*
 * Gives each new character its gender when couples are wanted, by remembering per colour who still
 * lacks a partner. Without m_NeedPairs the gender stays unset and the character draws its own.
 */
#include "game/levels/character_car/DressedCharacterHandler.h"

#include "engine/core/Random.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

void DressedCharacterHandler::Serialize(engine::Archive& a) {
    CharacterHandlerBase::Serialize(a);
    a("m_NeedPairs", m_NeedPairs);
}

void DressedCharacterHandler::OnEnable() {
    CharacterHandlerBase::OnEnable();
    // A character left without a partner does not carry over to the next play.
    m_CharacterColorGender.clear();
}

void DressedCharacterHandler::initCharacterConfig(DressedCharacter* character) {
    CharacterHandlerBase::initCharacterConfig(character);
    if (!m_NeedPairs) return;
    const CharacterCarMatchingConfig* colour = character->Config();
    // Example for one colour: the first character draws 73, becomes a man and is stored as true;
    // the second finds that entry, becomes a woman and erases it; the third draws afresh.
    if (auto waiting = m_CharacterColorGender.find(colour); waiting != m_CharacterColorGender.end()) {
        character->SetGender(!waiting->second);
        m_CharacterColorGender.erase(waiting);
        return;
    }
    const bool isMan = engine::Random::Range(0.f, 100.f) > 50.f;
    character->SetGender(isMan);
    m_CharacterColorGender[colour] = isMan;
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::DressedCharacterHandler)
