#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui

namespace SDK::Utilities {

// A hand picture on the main canvas that follows the mouse and shrinks while the button is
// held, so that a filmed desktop run shows where the "finger" presses. S shows it, D hides
// it, V puts its size back.
class CreativeHand : public engine::Behaviour {
    TT_TYPE(CreativeHand)
public:
    static constexpr float k_PressedScale = 0.65f;
    static constexpr float k_ScaleTime = 0.1f;
    static constexpr const char* k_CanvasName = "MainCanvas";

    // The image on its own node and the canvas of the node named "MainCanvas".
    void setRefs() override;
    void Awake() override;
    void Update() override;

    bool IsShown() const;
    engine::ui::Image* HandImage() const { return m_Image.Get(); }

private:
    void findCanvas();

    engine::Handle<engine::ui::Image> m_Image;
    engine::Handle<engine::ui::Canvas> m_Canvas;
};

}  // namespace SDK::Utilities
