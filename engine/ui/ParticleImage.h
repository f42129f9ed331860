#pragma once
#include <cstdint>

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {
class ParticleSystem;
}

namespace engine::ui {

// Draws the ParticleSystem on its own node inside the canvas, over or under other UI like any
// graphic (a celebration over a popup), instead of as world billboards. The system simulates in
// its Local space, read as the node's UI units: x right, y up from the pivot; depth is dropped.
// Each particle is a plain coloured piece `Aspect` times as wide as it is tall; with `Tumble` its
// width follows its spin as a flat piece turning over would. Never a ray-cast target.
class ParticleImage : public Graphic {
    TT_TYPE(ParticleImage)
public:
    ParticleImage() { m_RaycastTarget = false; }
    static constexpr std::uint64_t k_RandomSeed = 0x5eed;
    void Serialize(Archive& a) override;
    void OnEnable() override;

    float Aspect() const { return m_Aspect; }
    void SetAspect(float aspect) { m_Aspect = aspect; }
    bool Tumble() const { return m_Tumble; }
    void SetTumble(bool tumble) { m_Tumble = tumble; }
    // The four screen corners of one particle's piece (bottom-left first, counter-clockwise).
    void Corners(const UiNodeState& state, glm::vec2 position, float size, float rotation, glm::vec2 corners[4]) const;

    void Populate(UiDrawList& list, const UiNodeState& state) override;
    bool HitTest(glm::vec2, const UiNodeState&) const override { return false; }

private:
    ParticleSystem* system();

    float m_Aspect = 1.f;
    bool m_Tumble = false;
};

}  // namespace engine::ui
