#pragma once
#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine::ui {

// A pressable element: tints its target graphic (normal / pressed / disabled), shrinks a little
// while held, and raises onClick when a press and its release both land on it while it is
// interactable (its own flag and every canvas group above it).
class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    TT_TYPE(Button)
public:
    engine::Event<> onClick;
    // Raised after any button's onClick, with the button clicked (one place to sound every tap).
    static inline engine::Event<Button*> onAnyClick;

    void Serialize(Archive& a) override;
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool v);
    // Own flag, active and enabled, and every canvas group above allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }
    // Raises onClick as a tap would (when interactable).
    void Click();

    Graphic* TargetGraphic() const { return m_TargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g) { m_TargetGraphic = g; }
    glm::vec4 m_NormalColor{1.f};
    glm::vec4 m_PressedColor{0.85f, 0.85f, 0.85f, 1.f};
    glm::vec4 m_DisabledColor{0.75f, 0.75f, 0.75f, 0.6f};
    float m_PressScale = 0.94f;  // 1 = no press feedback

private:
    void refreshVisuals();

    bool m_Interactable = true;
    Handle<Graphic> m_TargetGraphic;
    bool m_pressed = false;
};

}  // namespace engine::ui
