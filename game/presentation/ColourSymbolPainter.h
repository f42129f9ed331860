#pragma once
#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Asset;
class Node;
}  // namespace engine

namespace engine {
class MeshRenderer;
}

namespace GameplayLogic {
namespace Matching::ClothMatching {
class ClothEntityConfig;
}

// While the colour symbols setting is on, every entity and receiver whose kind is a colour carries
// that colour's shape above it as a billboard; switching the setting off hides them all at once.
class ColourSymbolPainter : public engine::Behaviour {
    TT_TYPE(ColourSymbolPainter)
public:
    // Name of the child node that carries the symbol.
    static constexpr const char* k_SymbolNodeName = "ColourSymbol";

    void Serialize(engine::Archive& a) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Brings every colour-matched entity in the scene up to the setting now.
    void Refresh();
    // The symbol node of `owner`, null when it has none.
    static engine::Node* SymbolNode(const engine::Node* owner);

private:
    // Returns the symbol node when one is shown.
    engine::Node* paint(engine::Node* owner, const engine::Asset* kind, bool on, float size);
    // A piece of clothing drawn by `renderer`, worn or carried, shows its outfit's symbol.
    void paintPiece(engine::Node* owner, const engine::MeshRenderer* renderer, const Matching::ClothMatching::ClothEntityConfig* cloth,
                    bool on);
    // A worn piece's symbol sits on the piece, on the side facing the camera.
    void placeOnPiece(engine::Node* symbol, const engine::Node* piece) const;

    float m_Height = 1.6f;      // world units above the entity's origin
    float m_Size = 0.7f;        // world width of the symbol
    float m_PieceSize = 0.3f;   // world width of the symbol on a worn piece of clothing
    int m_ScanInterval = 6;     // frames between scans for entities spawned since
    glm::vec4 m_OutlineColor{0.17f, 0.18f, 0.23f, 1.f};
    glm::vec4 m_FillColor{1.f};

    int m_framesToScan = 0;
    bool m_dirty = true;
    engine::EventToken m_settingToken = 0;
};

}  // namespace GameplayLogic
