#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupBase.h"

namespace SDK::Ui::Settings {

// The settings panel: opens and closes with a two-step squash of its body and tells the
// settings button when each animation has finished.
class Popup_Settings : public PopupBase {
    TT_TYPE(Popup_Settings)
public:
    static inline engine::Event<> onOpen;
    static inline engine::Event<> onClose;

    static constexpr float k_SquashedHeight = 0.23f;
    static constexpr float k_WidenTime = 0.1f;
    static constexpr float k_StretchTime = 0.25f;

    // The base's references, then the children "Popup" (the body), "ButtonBlock" (the backdrop)
    // and "ButtonClose".
    void setRefs() override;
    // A tap on the backdrop or on the close button closes the panel.
    void Awake() override;
    void Open() override;
    // Always animated, and also when the panel is already closed.
    void Close(bool closeInstantly = false) override;
    bool OnBackKey() override {
        Close(false);
        return true;
    }

    engine::ui::RectTransform* Body() const { return m_Popup.Get(); }
    engine::Node* ButtonBlock() const { return m_ButtonBlock.Get(); }
    engine::ui::Button* BackdropButton() const { return m_BackdropButton.Get(); }
    engine::ui::Button* CloseButton() const { return m_CloseButton.Get(); }

protected:
    void onEndOpeningAnimation() override;
    void onEndClosingAnimation() override;

private:
    engine::Handle<engine::ui::RectTransform> m_Popup;
    engine::Handle<engine::Node> m_ButtonBlock;
    engine::Handle<engine::ui::Button> m_BackdropButton;
    engine::Handle<engine::ui::Button> m_CloseButton;
    engine::SequenceHandle m_Animation;

    void closeByTap();
};

}  // namespace SDK::Ui::Settings
