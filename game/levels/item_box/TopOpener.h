#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

// The lid flaps of a box: open while the box collects, folded shut when it is full.
class TopOpener : public engine::Behaviour {
    TT_TYPE(TopOpener)
public:
    static constexpr float k_CloseTime = 0.5f;

    void Serialize(engine::Archive& a) override;
    // Every active node below the lid, in hierarchy order.
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;

    // Opens every flap.
    void OnEnable() override;
    void OnDisable() override;

    // Turns each flap by its closed rotation about its own axes, the full angle.
    void Close();

    const std::vector<engine::Handle<engine::Node>>& Tops() const { return m_Tops; }

private:
    // Euler degrees per flap, in the order of m_Tops.
    std::vector<glm::vec3> m_ClosedRotations;
    std::vector<engine::Handle<engine::Node>> m_Tops;
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching
