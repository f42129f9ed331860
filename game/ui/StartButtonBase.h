#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/ButtonLock.h"

namespace SDK {
class GameManager;
}

namespace SDK::Ui {
class PopupManager;
}

namespace SDK::Ui::StartLogic {

// A start-screen button that opens from a given level: below it the button is tinted, shows
// its lock and a tap plays the lock's hint; from it on a tap runs the button's own action.
class StartButtonBase : public engine::Behaviour {
public:
    void Serialize(engine::Archive& a) override;

    int OpenFromLevel() const { return m_OpenFromLevel; }
    void SetOpenFromLevel(int level) { m_OpenFromLevel = level; }
    ButtonLock* Lock() const { return m_Lock.Get(); }
    engine::ui::Button* Button() const { return m_Button.Get(); }

protected:
    // Its own button, the active graphics of the button and its children, and the lock below it.
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override {}
    virtual void onBaseClick() = 0;

    void showLock();
    void setColor(const glm::vec4& color);
    GameManager* m_GameManager() const;
    PopupManager* m_PopupManager() const;

private:
    void onClick();

    int m_OpenFromLevel = 1;
    engine::Handle<engine::ui::Button> m_Button;
    std::vector<engine::Handle<engine::ui::Graphic>> m_BaseElements;
    engine::Handle<ButtonLock> m_Lock;
    std::function<void()> m_CurrentClickAction;
};

}  // namespace SDK::Ui::StartLogic
