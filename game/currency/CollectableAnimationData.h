#pragma once
#include <glm/glm.hpp>

#include "engine/content/Archive.h"
#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "engine/particles/ParticleCurve.h"
#include "engine/tween/Ease.h"

namespace SDK {

// Timings, scales and eases of the coin flight (SendingAnimationData) and of the wallet's
// punches (WalletAnimationData). Reached through GameConfig's CollectableData section.
class CollectableAnimationData : public engine::Asset {
    TT_TYPE(CollectableAnimationData)
public:
    // Burst out of the start point.
    struct FirstStageData {
        float Time = 0.15f;
        float ScaleFactor = 0.8f;
        glm::vec2 Offset{0.f, 100.f};
        engine::Ease ScaleEase = engine::Ease::OutBack;
        engine::Ease MoveEase = engine::Ease::OutQuad;
        void Serialize(engine::Archive& a);
    };
    // Settle in the ring.
    struct SecondStageData {
        float Time = 0.2f;
        float ScaleFactor = 1.f;
        engine::Ease ScaleEase = engine::Ease::InSine;
        void Serialize(engine::Archive& a);
    };
    // Pause before the flight, drawn once per picture.
    struct RandomRangeDelay {
        float Min = 0.f;
        float Max = 0.5f;
        void Serialize(engine::Archive& a);
    };
    // Flight into the target.
    struct ThirdStageData {
        float Time = 0.5f;
        float ScaleFactor = 0.6f;
        engine::Ease Ease = engine::Ease::InSine;
        void Serialize(engine::Archive& a);
    };
    // Landing bounce and vanish.
    struct FinalStageData {
        float PunchTime = 0.5f;
        float PunchScaleFactor = 0.25f;
        float ScaleTime = 0.25f;
        void Serialize(engine::Archive& a);
    };

    class SendingData {
    public:
        // Seconds between launches, before the curve.
        float DelayBetween = 0.f;
        // Factor on DelayBetween over launch index / pictures in the send (linear between keys).
        engine::ParticleCurve DelayCurve;
        // Width of the burst ring as a fraction of Radius.
        float RadiusThickness = 0.f;

        float Radius() const { return m_Radius; }
        const FirstStageData& FirstStage() const { return m_FirstStage; }
        const SecondStageData& SecondStage() const { return m_SecondStage; }
        const RandomRangeDelay& RandomRange() const { return m_RandomRangeDalay; }
        const ThirdStageData& ThirdStage() const { return m_ThirdStage; }
        const FinalStageData& FinalStage() const { return m_FinalStage; }
        void SetRadius(float radius) { m_Radius = radius; }
        FirstStageData& FirstStage() { return m_FirstStage; }
        SecondStageData& SecondStage() { return m_SecondStage; }
        RandomRangeDelay& RandomRange() { return m_RandomRangeDalay; }
        ThirdStageData& ThirdStage() { return m_ThirdStage; }
        FinalStageData& FinalStage() { return m_FinalStage; }

        void Serialize(engine::Archive& a);

    private:
        // Outer radius of the burst ring, canvas units.
        float m_Radius = 0.f;
        FirstStageData m_FirstStage;
        SecondStageData m_SecondStage;
        RandomRangeDelay m_RandomRangeDalay;
        ThirdStageData m_ThirdStage;
        FinalStageData m_FinalStage;
    };

    // One punch: the vector added to the scale at its peak, its seconds and oscillations.
    struct AnimationData {
        glm::vec3 Scale{0.f};
        float Time = 0.f;
        int Vibration = 0;
        void Serialize(engine::Archive& a);
    };
    struct WalletData {
        AnimationData AmountAnimation;
        AnimationData IconAnimation;
        void Serialize(engine::Archive& a);
    };

    const SendingData& SendingAnimationData() const { return m_SendingAnimationData; }
    const WalletData& WalletAnimationData() const { return m_WalletAnimationData; }
    SendingData& SendingAnimationData() { return m_SendingAnimationData; }
    WalletData& WalletAnimationData() { return m_WalletAnimationData; }

    void Serialize(engine::Archive& a) override;

    // The asset of GameConfig's CollectableData section; without one, one error line and the
    // built-in defaults, so that coins still land.
    static const CollectableAnimationData& Current();

private:
    SendingData m_SendingAnimationData;
    WalletData m_WalletAnimationData;
};

}  // namespace SDK
