/*
 * Gives a cloth-level character random skin and hair each time it is enabled, and plays its
 * reactions to a correct outfit and a won level. setRefs must run first, as it collects the skin
 * renderers and components the rest uses. OnEnable draws the looks and subscribes to the two
 * events, and OnDisable undoes the subscriptions and restarts the animator for the next use. The
 * two counters start at zero on each enable.
 */
#include "game/levels/cloth/CharacterBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/FindingChildExtension.h"
#include "game/levels/cloth/AnimationHandler.h"
#include "game/levels/cloth/CharacterDressingHandler.h"
#include "game/levels/cloth/CharacterVisualData.h"
#include "game/levels/cloth/ClothEntity.h"
#include "game/levels/cloth/ClothMatchingLevel.h"
#include "game/levels/cloth/ToonMaterialNaming.h"

namespace GameplayLogic::Matching::ClothMatching {

namespace {
// Whether `n` and every node above it up to (not including) `root` is active itself.
bool activeWithin(const engine::Node* n, const engine::Node* root) {
    // The root itself is not tested: for an inactive character with an active body node, a
    // renderer on that body still counts as active.
    for (; n && n != root; n = n->Parent())
        if (!n->ActiveSelf()) return false;
    return true;
}
}  // namespace

void CharacterBase::setRefs() {
    engine::Node* node = GetNode();
    using Find = SDK::Extensions::FindingChildExtension;
    m_Hair = nullptr;
    // Found before the loop below, which has to leave the hair out of the skin renderers.
    if (engine::Node* hair = Find::FindDeepChild(node, "HAIR")) m_Hair = hair->GetComponent<engine::MeshRenderer>();
    m_Bodies.clear();
    // Skin is every renderer of the authored, active body that is not a cloth slot. Pooled
    // characters are gathered while they (or their pool) are inactive, so "active" is judged
    // by the nodes between the renderer and the character, not by the whole hierarchy.
    for (engine::MeshRenderer* renderer : node->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::Node* owner = renderer->GetNode();
        if (owner->GetComponent<ClothEntity>() || renderer == m_Hair.Get()) continue;
        // The beard is left out by name, because everything in m_Bodies is given the skin texture.
        if (owner->Name() == "BEARD_m_lod0" || !activeWithin(owner, node)) continue;
        m_Bodies.emplace_back(renderer);
    }
    m_Animator = node->GetComponent<engine::Animator>();
    m_AnimationHandler = node->GetComponent<AnimationHandler>();
    m_CharacterDressingHandler = node->GetComponent<CharacterDressingHandler>();
    m_OnCorrectVFX = nullptr;
    if (engine::Node* vfx = Find::FindDeepChild(node, "OnCorrectVFX"))
        m_OnCorrectVFX = vfx->GetComponent<engine::ParticleSystem>();
}

void CharacterBase::OnEnable() {
    m_Celebrations = 0;
    m_Dances = 0;
    if (const CharacterVisualData* looks = visualData()) {
        // Drawn once for all bodies, so that separate parts of one character share the same skin.
        const engine::Texture* skin = looks->Body.GetData();
        for (auto& body : m_Bodies)
            if (engine::MeshRenderer* r = body.Get())
                if (engine::Material* material = r->GetMaterial()) material->SetTexture(ToonMaterialNaming::Albedo, skin);
        if (engine::MeshRenderer* hair = m_Hair.Get()) hair->SetSharedMesh(looks->Hair.GetData());
    }
    // Both subscriptions depend on the dressing handler: a character without one neither
    // celebrates nor dances. m_Subscribed records that they were made, so OnDisable removes only
    // what was added.
    if (CharacterDressingHandler* handler = m_CharacterDressingHandler.Get()) {
        handler->onCorrectOutfit.Add(this, &CharacterBase::onCorrectOutfit);
        ClothMatchingLevel::onWin.Add(this, &CharacterBase::dance);
        m_Subscribed = true;
    }
}

void CharacterBase::OnDisable() {
    if (m_Subscribed) {
        if (CharacterDressingHandler* handler = m_CharacterDressingHandler.Get())
            handler->onCorrectOutfit.Remove(this, &CharacterBase::onCorrectOutfit);
        // onWin belongs to the level class and not to this character, so it is removed even if the
        // handler is already gone; otherwise a win could still call a disabled character.
        ClothMatchingLevel::onWin.Remove(this, &CharacterBase::dance);
        m_Subscribed = false;
    }
    // The pool hands the character to the next level standing, not mid-dance.
    if (engine::Animator* animator = m_Animator.Get()) animator->Restart();
}

void CharacterBase::onCorrectOutfit() {
    // Counted even when there is no effect or animator to show it.
    ++m_Celebrations;
    if (engine::ParticleSystem* vfx = m_OnCorrectVFX.Get()) vfx->Play();
    const AnimationHandler* animations = m_AnimationHandler.Get();
    if (engine::Animator* animator = m_Animator.Get()) {
        // The variant is set before the trigger, so the animator already has it when the win
        // animation starts; a draw of 2 is passed as 2.0. Without a range the index keeps its last
        // value.
        if (animations && animations->WinAnimation.HasRange)
            animator->SetFloat("WinIndex", static_cast<float>(animations->WinAnimation.DataRange.GetRandom()));
        animator->SetTrigger("Win");
    }
}

void CharacterBase::dance() {
    ++m_Dances;
    const AnimationHandler* animations = m_AnimationHandler.Get();
    if (engine::Animator* animator = m_Animator.Get()) {
        // Same order as for the win: index first, then trigger. Each dancer draws its own number,
        // so characters reacting to one win can dance differently.
        if (animations && animations->DanceAnimation.HasRange)
            animator->SetFloat("DanceIndex", static_cast<float>(animations->DanceAnimation.DataRange.GetRandom()));
        animator->SetTrigger("Dance");
    }
}

}  // namespace GameplayLogic::Matching::ClothMatching
