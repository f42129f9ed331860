#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/levels/cloth/CharacterBase.h"
#include "game/levels/cloth/ManVisualData.h"

namespace GameplayLogic::Matching::ClothMatching {

// A man: his look also draws a beard, or none, every time he comes on stage.
class Man : public Character<ManVisualData> {
    TT_TYPE(Man)
public:
    void setRefs() override;
    void OnEnable() override;
    engine::MeshRenderer* Beard() const { return m_Beard.Get(); }

protected:
    const ManVisualData* m_VisualData() const override;

private:
    engine::Handle<engine::MeshRenderer> m_Beard;
};

}  // namespace GameplayLogic::Matching::ClothMatching
