#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Mesh;
}

namespace GameplayLogic {

// Gives each vehicle that comes into play the next of a few shapes, so a street or a queue of one
// kind does not look cloned. The turn is counted per list of shapes, never drawn from the game's
// random source, so a level plays the same whatever its vehicles look like.
class LookVariants : public engine::Behaviour {
    TT_TYPE(LookVariants)
public:
    // One drawn part of a shape: the descendant named Node draws Mesh.
    struct Part {
        std::string Node;
        const engine::Mesh* Mesh = nullptr;
        void Serialize(engine::Archive& a);
    };
    struct Look {
        std::vector<Part> Parts;
        void Serialize(engine::Archive& a);
    };

    std::vector<Look> m_Looks;

    void Serialize(engine::Archive& a) override;
    void OnEnable() override;

    // The index of the shape worn now, -1 before the first.
    int Current() const { return m_current; }
    // Puts on shape `index` (taken modulo the number of shapes).
    void Wear(int index);

private:
    int m_current = -1;
};

}  // namespace GameplayLogic
