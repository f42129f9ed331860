/*
 * Gathers the wallets below its node and looks them up by kind. setRefs has to run before
 * GetWallet can find anything.
 */
#include "game/currency/CollectableManager.h"

#include "engine/core/Log.h"

namespace SDK {

void CollectableManager::setRefs() {
    // Cleared first, so that gathering again does not list wallets twice.
    m_CollectableWallets.clear();
    for (CollectableWallet* wallet : GetNode()->GetComponentsInChildren<CollectableWallet>(true))
        m_CollectableWallets.emplace_back(wallet);
}

CollectableWallet* CollectableManager::GetWallet(eCollectable collectable) const {
    // Handles whose wallet no longer exists are skipped.
    for (const auto& handle : m_CollectableWallets)
        if (CollectableWallet* wallet = handle.Get(); wallet && wallet->CollectableType() == collectable) return wallet;
    engine::Log::Error("Collectable wallet wasn't found!");
    return nullptr;
}

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::CollectableManager)
