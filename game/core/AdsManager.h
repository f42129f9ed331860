#pragma once
#include <functional>

#include "engine/content/TypeRegistry.h"
#include "game/core/Singleton.h"

namespace SDK {

// The single point where adverts would be requested. This game shows none: every request is
// refused at once and no callback is ever made, and every caller carries on without an advert.
class AdsManager : public Patterns::Singleton<AdsManager> {
    TT_TYPE(AdsManager)
public:
    bool TryToGetRewarded();
    bool TryToShowRewarded(std::function<void()> onReward, std::function<void()> onFailure);
    bool TryToShowInterstitial();
};

}  // namespace SDK
