#pragma once
#include <type_traits>

#include "engine/content/Asset.h"
#include "game/matching/MatchingEntityBase.h"

namespace GameplayLogic::Matching {

// A draggable entity of a kind given by the configuration asset T: two entities are of the same
// kind exactly when their Config is the same loaded asset.
template <class T>
class MatchingEntity : public MatchingEntityBase {
    static_assert(std::is_base_of_v<engine::Asset, T>, "a matching configuration is a content asset");

public:
    using ConfigType = T;

    const T* Config() const { return m_Config; }
    const engine::Asset* ConfigAsset() const override { return m_Config; }

    // Sets the kind, then activates the entity's node (it enables once its holder is active too).
    virtual void Init(const T* config) {
        m_Config = config;
        if (engine::Node* node = GetNode()) node->SetActive(true);
    }

protected:
    const T* m_Config = nullptr;
};

}  // namespace GameplayLogic::Matching
