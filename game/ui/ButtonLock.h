#pragma once
#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace SDK::Ui::StartLogic {

// The lock on a start-screen button that opens at a later level; a tap flies out the hint
// "Level {0} needed!" towards "MovingPoint".
class ButtonLock : public engine::Behaviour {
    TT_TYPE(ButtonLock)
public:
    static constexpr const char* k_HintFormat = "Level {0} needed!";

    void Serialize(engine::Archive& a) override;
    // The first text label among the children and the child "MovingPoint".
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show(int openLevel);
    void Hide();
    void PlayHintAnimation();

    const glm::vec4& LockedColor() const { return m_LockedColor; }
    engine::ui::Text* Hint() const { return m_Hint.Get(); }

private:
    glm::vec4 m_LockedColor{0.55f, 0.55f, 0.6f, 1.f};
    engine::Handle<engine::ui::Text> m_Hint;
    engine::Handle<engine::ui::RectTransform> m_MovingPoint;
    glm::vec2 m_StartPosition{0.f};
    engine::SequenceHandle m_AnimationTween;
};

}  // namespace SDK::Ui::StartLogic
