#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupBase.h"
#include "game/ui/RewardButtonHandler.h"

namespace SDK {
class CollectableWallet;
}

namespace SDK::Ui {

// The win popup: names the level just won, pays its coins by flying them into the wallet and
// then loads the next level. Its x2 button asks for a rewarded advert, which this game never has.
class Popup_LevelWin : public PopupBase {
    TT_TYPE(Popup_LevelWin)
public:
    static constexpr const char* k_LevelStringFormat = "Level {0} \n COMPLETED";
    static constexpr int k_Earning = 100;

    // The base's references, then the button handler on this node, the texts under "Title",
    // the animator on "WinIcon", "EarningDisplay" and "CollectableIcon".
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Back moves on, as the next button does.
    bool OnBackKey() override {
        nextLevel();
        return true;
    }

    int Earning() const { return m_Earning; }
    RewardButtonHandler* ButtonHandler() const { return m_ButtonHandler.Get(); }
    engine::ui::Text* EarningDisplay() const { return m_EarningDisplay.Get(); }
    engine::ui::RectTransform* SendingPoint() const { return m_SendingPoint.Get(); }
    engine::Animator* WinIconAnimator() const { return m_WinIconAnimator.Get(); }
    const std::vector<engine::Handle<engine::ui::Text>>& LevelTitles() const { return m_LevelTitles; }

protected:
    void onEndOpeningAnimation() override;

    virtual void nextLevel();
    virtual void onEndEarningAnimation();
    virtual void multiplyAndLoadNextLevel();
    virtual void updateLevelTitle();
    virtual void updateEconomcis();

private:
    void updateEarnings(int amount);
    void multiply();

    engine::Handle<RewardButtonHandler> m_ButtonHandler;
    std::vector<engine::Handle<engine::ui::Text>> m_LevelTitles;
    engine::Handle<engine::Animator> m_WinIconAnimator;
    engine::Handle<engine::ui::Text> m_EarningDisplay;
    engine::Handle<engine::ui::RectTransform> m_SendingPoint;
    int m_Earning = 0;
    engine::Handle<CollectableWallet> m_CollectableWallet;
};

}  // namespace SDK::Ui
