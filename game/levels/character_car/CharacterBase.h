#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenHandle.h"
#include "game/levels/character_car/CharacterCarMatchingConfig.h"
#include "game/levels/character_car/EffectHolder.h"
#include "game/levels/character_car/Mover.h"
#include "game/matching/CharacterSpawnData.h"
#include "game/matching/MatchingEntity.h"
#include "game/presentation/AnimatorWrapper.h"

namespace GameplayLogic::Matching::ClothMatching {
class CharacterVisualData;
}

namespace GameplayLogic::Matching::CharacterCarMatching {

class CharacterPointGiver;

// A walking character of one colour: picked up it dangles, dropped in a car seat it sits with a
// puff of its colour, blown out of a wrong car it flies home in an arc and walks on.
class CharacterBase : public MatchingEntity<CharacterCarMatchingConfig> {
public:
    // Seconds from the explosion to the dangling pose, and of the whole flight home.
    static constexpr float k_StartFallingDelay = 0.5f;
    static constexpr float k_ThrowBackTime = 1.5f;

    void Serialize(engine::Archive& a) override;

    // The colour that tints the sit puff.
    virtual glm::vec4 Color() const = 0;
    // The mover on the node, the first animation wrapper and effect holder on or below it.
    void setRefs() override;
    virtual void Setup(const CharacterSpawnData& data, CharacterPointGiver* pointGiver);
    // Puts the visible mesh on `layer`.
    virtual void setVisualLayer(int layer) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Grab() override;
    void Release(bool isTarget) override;
    void ThrowBack() override;
    // A trip home in flight (thrown out of a wrong car, or let go) ends at once: home, interactable again.
    void LandAtOnce();

    // Cool sparkle after a same-colour passenger, question mark after a wrong one.
    void NotifyPlacementOutcome(bool isCorrect);

    Mover* GetMover() const { return m_Mover.Get(); }
    Animation::AnimatorWrapper* GetAnimator() const { return m_Animator.Get(); }
    EffectHolder* GetEffectHolder() const { return m_EffectHolder.Get(); }
    const std::vector<engine::Handle<engine::MeshRenderer>>& Skin() const { return m_Skin; }

protected:
    void setLayer(int layer) override;
    // Gives every skin renderer one body texture drawn from the looks of that gender.
    void wearSkin(bool isMan);
    // The looks (skins, hairstyles) of that gender from the game's configuration, or null.
    static const ClothMatching::CharacterVisualData* looksOf(bool isMan);

    engine::Handle<Mover> m_Mover;
    engine::Handle<Animation::AnimatorWrapper> m_Animator;
    engine::Handle<EffectHolder> m_EffectHolder;
    // The renderers showing the character's skin (face, hands); content lists them.
    std::vector<engine::Handle<engine::MeshRenderer>> m_Skin;

private:
    void onStartedFalling();
    void onThrownBack();

    engine::TweenHandle m_StartFallingTween;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching
