/*
 * Runs a character through its states: set up and enabled, picked up, then seated on a target or
 * sent home. Release and ThrowBack start the trips home, and both end in onThrownBack, which makes
 * the character interactable and clears the falling pose. A delayed call held in
 * m_StartFallingTween switches to that pose partway through a throw, so code that cuts a trip
 * short must cancel it too. The mover, animator and effect holder are optional, and each use
 * checks them first.
 */
#include "game/levels/character_car/CharacterBase.h"

#include "engine/render/Material.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/NodeTweens.h"
#include "game/levels/cloth/BodyCharacterVisualConfig.h"
#include "game/levels/cloth/ToonMaterialNaming.h"
#include "game/core/GameConfig.h"
#include "game/core/SoundManager.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

namespace {
// Takes a pointer to a member instead of a clip, so the audio settings are read only once the
// config is known to exist.
void playSound(const engine::AudioClip* AudioVariablesEditor::* clip) {
    GameConfig* config = GameConfig::Instance();
    SDK::SoundManager* sounds = SDK::SoundManager::Instance();
    if (config && sounds) sounds->PlaySFX(config->Audio().*clip);
}
}  // namespace

void CharacterBase::Serialize(engine::Archive& a) {
    MatchingEntity::Serialize(a);
    a("m_Mover", m_Mover);
    a("m_Animator", m_Animator);
    a("m_EffectHolder", m_EffectHolder);
    a("m_Skin", m_Skin);
}

// m_Skin is not gathered here; it comes in through Serialize.
void CharacterBase::setRefs() {
    MatchingEntity::setRefs();
    engine::Node* node = GetNode();
    m_Mover = node->GetComponent<Mover>();
    m_Animator = node->GetComponentInChildren<Animation::AnimatorWrapper>(true);
    m_EffectHolder = node->GetComponentInChildren<EffectHolder>(true);
}

void CharacterBase::Setup(const CharacterSpawnData& data, CharacterPointGiver* pointGiver) {
    // The mover gets its source of points before it is told whether to walk.
    if (Mover* mover = m_Mover.Get()) {
        mover->SetPointGiver(pointGiver);
        mover->SetNeedToMove(data.NeedToMove);
    }
    if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->SetController(data.OverrideAnimator);
}

void CharacterBase::OnEnable() {
    MatchingEntity::OnEnable();
    if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->UpdateIdleAnimation();
}

const ClothMatching::CharacterVisualData* CharacterBase::looksOf(bool isMan) {
    using namespace ::GameplayLogic::Matching::ClothMatching;
    const GameConfig* config = GameConfig::Instance();
    const BodyCharacterVisualConfig* looks = config ? config->GamePlay().BodyCharacterVisualConfig : nullptr;
    if (!looks) return nullptr;
    // The casts give both branches the same pointer type.
    return isMan ? static_cast<const CharacterVisualData*>(&looks->ManVisualData)
                 : static_cast<const CharacterVisualData*>(&looks->WomanVisualData);
}

void CharacterBase::wearSkin(bool isMan) {
    const ClothMatching::CharacterVisualData* data = looksOf(isMan);
    if (!data) return;
    // Fetched once before the loop, as a call per renderer could give face and hands different
    // skins.
    const engine::Texture* skin = data->Body.GetData();
    for (const engine::Handle<engine::MeshRenderer>& renderer : m_Skin)
        if (renderer)
            if (engine::Material* material = renderer->GetMaterial()) material->SetTexture(ClothMatching::ToonMaterialNaming::Albedo, skin);
}

void CharacterBase::OnDisable() {
    MatchingEntity::OnDisable();
    // Leaving the stage (to the pool, with its car, on a reset) forgets the seat or the fall, so
    // whatever shows the character next starts from the default state and pose.
    if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->Restart();
    // Killed without completing, so a fall pose still waiting cannot reach the animator after its
    // restart.
    m_StartFallingTween.Kill(false);
    m_StartFallingTween.Reset();
}

// Moves root and mesh together; Release calls setVisualLayer alone when it wants the two on
// different layers.
void CharacterBase::setLayer(int layer) {
    MatchingEntity::setLayer(layer);
    setVisualLayer(layer);
}

void CharacterBase::Grab() {
    MatchingEntity::Grab();
    if (Mover* mover = m_Mover.Get()) mover->StopMoving();
    if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->SetFallingState(true);
}

// On a target the character sits and the method returns early, so no trip home starts. Otherwise
// the mover brings it back and onThrownBack finishes the job, at once if there is no mover.
void CharacterBase::Release(bool isTarget) {
    if (isTarget) {
        if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->Sit();
        // The root stays on the overlay layer: a seated character cannot be picked up again.
        setVisualLayer(InputData().Interactable.LayerInt);
        playSound(&AudioVariablesEditor::SitSound);
        if (EffectHolder* effects = m_EffectHolder.Get()) effects->PlaySitEffect(Color());
        return;
    }
    // The callback holds a handle, not a raw pointer, because the character may be gone by the
    // time the trip ends; the handle then gives null and nothing happens.
    engine::Handle<CharacterBase> self(this);
    if (Mover* mover = m_Mover.Get())
        mover->MoveBack([self] {
            if (CharacterBase* character = self.Get()) character->onThrownBack();
        });
    else
        onThrownBack();
}

// The explosion comes at 0 s, the falling pose at 0.5 s, and the flight is given 1.5 s, so the
// pose changes a third of the way home at normal time scale.
void CharacterBase::ThrowBack() {
    if (EffectHolder* effects = m_EffectHolder.Get()) effects->Explode();
    playSound(&AudioVariablesEditor::ExplosionSound);
    engine::Handle<CharacterBase> self(this);
    // A call left from an earlier throw is dropped before its handle is overwritten, or it would
    // fire during the new flight.
    m_StartFallingTween.Kill(false);
    m_StartFallingTween = engine::DelayedCall(k_StartFallingDelay, [self] {
                              if (CharacterBase* character = self.Get()) character->onStartedFalling();
                          }).SetIgnoreTimeScale(true);
    if (Mover* mover = m_Mover.Get())
        mover->ThrowBack(
            [self] {
                if (CharacterBase* character = self.Get()) character->onThrownBack();
            },
            k_ThrowBackTime);
    else
        onThrownBack();
}

// The delayed fall pose is cancelled before the trip is completed. Left waiting, it would fire
// after onThrownBack and leave a landed character dangling.
void CharacterBase::LandAtOnce() {
    m_StartFallingTween.Kill(false);
    m_StartFallingTween.Reset();
    // Completing the trip's tweens runs their end, which puts the character back on the interactable layer.
    engine::Tweens::Kill(GetNode(), true);
}

void CharacterBase::onStartedFalling() {
    if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->SetFallingState(true);
    if (EffectHolder* effects = m_EffectHolder.Get())
        if (engine::ParticleSystem* trail = effects->FireTrailVFX.Get()) trail->Stop();
}

// Common end of both trips home. It sets the layer through setLayer, so the root becomes
// interactable again along with the mesh.
void CharacterBase::onThrownBack() {
    setLayer(InputData().Interactable.LayerInt);
    if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->SetFallingState(false);
    if (EffectHolder* effects = m_EffectHolder.Get())
        if (engine::ParticleSystem* smoke = effects->SmokeVFX.Get(); smoke && smoke->IsPlaying()) smoke->Stop();
}

// Only plays an effect; the character's state, pose and layer stay as they are.
void CharacterBase::NotifyPlacementOutcome(bool isCorrect) {
    EffectHolder* effects = m_EffectHolder.Get();
    if (!effects) return;
    engine::ParticleSystem* effect = isCorrect ? effects->CoolVFX.Get() : effects->QuestionVFX.Get();
    if (effect) effect->Play();
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching
