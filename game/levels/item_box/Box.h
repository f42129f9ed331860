#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "game/levels/item_box/Item.h"
#include "game/levels/item_box/ItemBoxMatchingConfig.h"
#include "game/matching/MatchingReceiver.h"

namespace engine {
class ParticleSystem;
}

namespace GameplayLogic::Matching::ItemBoxMatching {

class BoxSpot;
class TopOpener;

// An open box that takes the kind of its first item, keeps items of that kind, throws the others
// back after half a second, and bursts and closes when it holds as many as it takes.
class Box : public MatchingReceiver<Item, ItemBoxMatchingConfig> {
    TT_TYPE(Box)
public:
    // Delay of the right and wrong effects after a drop.
    static constexpr float k_EffectDelay = 0.25f;
    // Delay between the full burst and the closing of the lid.
    static constexpr float k_CloseDelay = 1.f;

    // A new round: any kind again, empty, `neededAmount` items to fill it.
    void Init(int neededAmount);

    void setRefs() override;
    void OnDisable() override;
    void hideAllTakenSpots() override;
    float m_TimeToThrowBack() const override { return 0.5f; }

    BoxSpot* GetBoxSpot() const { return m_BoxSpot.Get(); }
    TopOpener* GetTopOpener() const { return m_TopOpener.Get(); }
    engine::ParticleSystem* FullVFX() const { return m_FullVFX.Get(); }
    engine::ParticleSystem* CorrectVFX() const { return m_CorrectVFX.Get(); }
    engine::ParticleSystem* WrongVFX() const { return m_WrongVFX.Get(); }

protected:
    void handleCorrectPlacement(Spot* currentSpot) override;
    void handleWrongPlacement(Spot* currentSpot) override;
    void handleFullPlacement() override;

private:
    void closeBox();
    void playLater(const engine::Handle<engine::ParticleSystem>& effect);

    engine::Handle<TopOpener> m_TopOpener;
    engine::Handle<engine::ParticleSystem> m_FullVFX;
    engine::Handle<engine::ParticleSystem> m_CorrectVFX;
    engine::Handle<engine::ParticleSystem> m_WrongVFX;
    engine::Handle<BoxSpot> m_BoxSpot;
    engine::TweenHandle m_DelayedTween;
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching
