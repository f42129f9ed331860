/*
 * Answers each advert request with false, discards the callbacks it is given, and registers the
 * component.
 */
#include "game/core/AdsManager.h"

namespace SDK {

bool AdsManager::TryToGetRewarded() { return false; }

bool AdsManager::TryToShowRewarded(std::function<void()> onReward, std::function<void()> onFailure) { return false; }

bool AdsManager::TryToShowInterstitial() { return false; }

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::AdsManager)
