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
    // The back key (Escape) with this popup on top; false when it does nothing here.
    virtual bool OnBackKey() { return false; }

    engine::ui::CanvasGroup* CanvasGroup() const { return m_CanvasGroup.Get(); }
    // A button of this popup has acted since it last opened.
    bool HasActed() const { return m_HasActed; }

protected:
    virtual void onEndOpeningAnimation() {}
    virtual void onEndClosingAnimation() {}
    // A popup shown while the game stands still fades in real time.
    virtual bool fadesInRealTime() const { return false; }

    // True for the first button action of an opening, false for every later one until the
    // popup opens again: a double tap never loads, continues or gives up twice.
    bool actOnce();

    GameManager* m_GameManager() const;
    AdsManager* m_AdsManager() const;

    engine::Handle<engine::ui::CanvasGroup> m_CanvasGroup;

private:
    bool m_HasActed = false;
    // Counts openings, so a fade that ends after its popup closed (or opened again) does nothing.
    int m_Opening = 0;

    float fadeInTime() const;
    float fadeOutTime() const;
    void hide();
};

}  // namespace SDK::Ui
