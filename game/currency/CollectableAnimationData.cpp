/*
 * Maps the coin animation settings to named archive entries and chooses the set in use. The
 * asset's Serialize hands the archive down to the sending and wallet sections, and these hand it
 * on to their stages and punches. Current gives callers the configured asset, or built-in defaults
 * when there is none.
 */
#include "game/currency/CollectableAnimationData.h"

#include "engine/core/Log.h"
#include "game/core/GameConfig.h"

namespace SDK {

void CollectableAnimationData::FirstStageData::Serialize(engine::Archive& a) {
    a("Time", Time);
    a("ScaleFactor", ScaleFactor);
    a("Offset", Offset);
    a("ScaleEase", ScaleEase);
    a("MoveEase", MoveEase);
}

void CollectableAnimationData::SecondStageData::Serialize(engine::Archive& a) {
    a("Time", Time);
    a("ScaleFactor", ScaleFactor);
    a("ScaleEase", ScaleEase);
}

// Min and Max are taken as they come; nothing here puts them in order.
void CollectableAnimationData::RandomRangeDelay::Serialize(engine::Archive& a) {
    a("Min", Min);
    a("Max", Max);
}

void CollectableAnimationData::ThirdStageData::Serialize(engine::Archive& a) {
    a("Time", Time);
    a("ScaleFactor", ScaleFactor);
    a("Ease", Ease);
}

void CollectableAnimationData::FinalStageData::Serialize(engine::Archive& a) {
    a("PunchTime", PunchTime);
    a("PunchScaleFactor", PunchScaleFactor);
    a("ScaleTime", ScaleTime);
}

void CollectableAnimationData::SendingData::Serialize(engine::Archive& a) {
    a("DelayBetween", DelayBetween);
    a("DelayCurve", DelayCurve);
    a("m_Radius", m_Radius);
    a("RadiusThickness", RadiusThickness);
    a("m_FirstStage", m_FirstStage);
    a("m_SecondStage", m_SecondStage);
    // The key is spelt like the field. Content that uses this name depends on it, so correcting
    // the spelling means changing the content as well.
    a("m_RandomRangeDalay", m_RandomRangeDalay);
    a("m_ThirdStage", m_ThirdStage);
    a("m_FinalStage", m_FinalStage);
}

void CollectableAnimationData::AnimationData::Serialize(engine::Archive& a) {
    a("Scale", Scale);
    a("Time", Time);
    a("Vibration", Vibration);
}

void CollectableAnimationData::WalletData::Serialize(engine::Archive& a) {
    a("AmountAnimation", AmountAnimation);
    a("IconAnimation", IconAnimation);
}

void CollectableAnimationData::Serialize(engine::Archive& a) {
    a("m_SendingAnimationData", m_SendingAnimationData);
    a("m_WalletAnimationData", m_WalletAnimationData);
}

const CollectableAnimationData& CollectableAnimationData::Current() {
    // Both the configuration and its reference to the animation asset may be null; either case
    // leads to the defaults below.
    if (GameConfig* config = GameConfig::Instance())
        if (const CollectableAnimationData* data = config->CollectableData().CollectableAnimationData) return *data;
    // Static, so the returned reference stays valid after the call. Its DelayBetween and radius
    // are 0, so a send using it launches its pictures without waits in between.
    static const CollectableAnimationData fallback;
    static bool reported = false;
    // The sender asks for this data once per picture, so without the flag a send of ten would log
    // ten errors.
    if (!reported) {
        reported = true;
        engine::Log::Error("GameConfig has no CollectableAnimationData; the coin animations use built-in defaults.");
    }
    return fallback;
}

}  // namespace SDK

TT_REGISTER_ASSET(SDK::CollectableAnimationData)
