#pragma once
#include <functional>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace SDK::Ui {

// The next / x2 pair shared by the win popup and the stage reward panel: shows whether an
// advert is offered, arms both buttons and pulses x2 when asked.
class RewardButtonHandler : public engine::Behaviour {
    TT_TYPE(RewardButtonHandler)
public:
    void Serialize(engine::Archive& a) override;
    // Deep children "Button_Next" (with "Text"), "Button_x2" (with its image and the two displays).
    void setRefs() override;

    void Init(std::function<void()> simpleAction, std::function<void()> multiplyAction);
    // True: the advert-offered look ("NO THANKS", x2 as authored); false: "CONTINUE", the plain x2.
    void UpdateButtonState(bool value);
    void SetInteractable(bool value, bool punchMultiplyButton);

    engine::ui::Button* ButtonNext() const { return m_ButtonNext.Get(); }
    engine::ui::Button* ButtonMultiplyEarnings() const { return m_ButtonMultiplyEarnings.Get(); }
    engine::ui::Text* NoThanksDisplay() const { return m_NoThanksDisplay.Get(); }
    engine::ui::Image* MultiplyImage() const { return m_ButtonMultiplyEarningsImage.Get(); }
    engine::Node* AvailableAdDisplay() const { return m_AvailableAdDisplay.Get(); }
    engine::Node* UnavailableAdDisplay() const { return m_UnavailableAdDisplay.Get(); }
    bool IsPulsing() const { return m_PunchTween.IsActive(); }

    std::string m_PassiveNoThanksText = "NO THANKS";
    std::string m_ActiveNoThanksText = "CONTINUE";
    float m_PassiveNoThanksSize = 80.f;
    float m_ActiveNoThanksSize = 80.f;
    engine::ui::Sprite* m_PassiveX2Sprite = nullptr;
    engine::ui::Sprite* m_ActiveX2Sprite = nullptr;

private:
    void stopPulse();

    engine::Handle<engine::ui::Button> m_ButtonNext;
    engine::Handle<engine::ui::Button> m_ButtonMultiplyEarnings;
    engine::Handle<engine::ui::Image> m_ButtonMultiplyEarningsImage;
    engine::Handle<engine::Node> m_AvailableAdDisplay;
    engine::Handle<engine::Node> m_UnavailableAdDisplay;
    engine::Handle<engine::ui::Text> m_NoThanksDisplay;
    engine::TweenHandle m_PunchTween;
};

}  // namespace SDK::Ui
