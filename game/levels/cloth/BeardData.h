#pragma once
#include "engine/content/Archive.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/levels/cloth/RandomVisualData.h"


namespace GameplayLogic::Matching::ClothMatching {

// Beard meshes with the chance, in percent, that a man gets one.
class BeardData : public RandomVisualData<const engine::Mesh*> {
public:
    float m_BeardChance = 0.f;

    // A draw of 0..99 above the chance gives no beard, so a chance of 30 gives one 31 times in 100.
    const engine::Mesh* GetData() const override {
        const int roll = engine::Random::Range(0, 100);
        if (static_cast<float>(roll) > m_BeardChance) return nullptr;
        return RandomVisualData::GetData();
    }

    void Serialize(engine::Archive& a) {
        RandomVisualData::Serialize(a);
        a("m_BeardChance", m_BeardChance);
    }
};

}  // namespace GameplayLogic::Matching::ClothMatching
