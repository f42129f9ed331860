#pragma once

namespace engine::ui {
class Sprite;
}

namespace GameplayLogic::Matching {

// A kind told apart by its colour names the shape symbol drawn on everything of that colour.
class IColourSymbolProvider {
public:
    virtual ~IColourSymbolProvider() = default;
    // Null when this colour has no symbol.
    virtual engine::ui::Sprite* ColourSymbol() const = 0;
};

}  // namespace GameplayLogic::Matching
