#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/currency/CollectableWallet.h"
#include "game/currency/eCollectable.h"

namespace SDK {

// The scene service through which other parts find the wallet of a kind:
//   if (auto* wallet = CollectableManager::Instance()->GetWallet(eCollectable::Coin)) wallet->AddWithAnimation(...);
class CollectableManager : public Patterns::Singleton<CollectableManager> {
    TT_TYPE(CollectableManager)
public:
    // The first wallet of that kind among the children, or null with one error line.
    CollectableWallet* GetWallet(eCollectable collectable) const;
    const std::vector<engine::Handle<CollectableWallet>>& Wallets() const { return m_CollectableWallets; }

    // Every wallet among the children, inactive ones included.
    void setRefs() override;

private:
    std::vector<engine::Handle<CollectableWallet>> m_CollectableWallets;
};

}  // namespace SDK
