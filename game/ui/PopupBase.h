#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

class PopupVariablesEditor;

namespace SDK {
class GameManager;
class AdsManager;
}  // namespace SDK

namespace SDK::Ui {

// One open/close protocol for every popup: a fade of the canvas group on the "Group" child and
// two hooks that run when a fade ends. A popup is open exactly while its node is active.
class PopupBase : public engine::Behaviour {
public:
    void setRefs() override;
    virtual void Open();
    virtual void Close(bool closeInstantly = false);

    engine::ui::CanvasGroup* CanvasGroup() const { return m_CanvasGroup.Get(); }

protected:
    virtual void onEndOpeningAnimation() {}
    virtual void onEndClosingAnimation() {}

    GameManager* m_GameManager() const;
    AdsManager* m_AdsManager() const;

    engine::Handle<engine::ui::CanvasGroup> m_CanvasGroup;

private:
    float fadeInTime() const;
    float fadeOutTime() const;
    void hide();
};

}  // namespace SDK::Ui
