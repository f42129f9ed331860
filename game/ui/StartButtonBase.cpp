/*
 * Decides at each enabling whether the button is locked and stores the matching tap action in
 * m_CurrentClickAction. The click handler, wired in Awake, just runs the stored action, so moving
 * from locked to open never touches the button's listener. setRefs has to come first, since it
 * collects the button, the graphics to tint and the lock.
 */
#include "game/ui/StartButtonBase.h"

#include "engine/content/Archive.h"
#include "game/ui/UiChildSearch.h"
#include "game/core/ButtonExtension.h"
#include "game/core/GameManager.h"
#include "game/ui/PopupManager.h"

namespace SDK::Ui::StartLogic {

void StartButtonBase::Serialize(engine::Archive& a) { a("m_OpenFromLevel", m_OpenFromLevel); }

void StartButtonBase::setRefs() {
    m_Button.Reset(GetComponent<engine::ui::Button>());
    m_BaseElements.clear();
    // Only active graphics: the lock is authored inactive, so its pictures keep their colours.
    for (engine::ui::Graphic* graphic : UiChildSearch::ActiveComponentsInChildren<engine::ui::Graphic>(GetNode()))
        m_BaseElements.emplace_back(graphic);
    m_Lock.Reset(GetNode()->GetComponentInChildren<ButtonLock>(true));
}

void StartButtonBase::Awake() { Extensions::ButtonExtension::Set(m_Button.Get(), this, &StartButtonBase::onClick); }

void StartButtonBase::OnEnable() {
    // With m_OpenFromLevel at 5, level 4 is locked and level 5 is open. A level gained while the
    // button stays enabled shows only at the next enabling.
    if (m_GameManager()->CurrentLevel() < m_OpenFromLevel) {
        showLock();
        return;
    }
    engine::Handle<StartButtonBase> self(this);
    m_CurrentClickAction = [self] {
        if (self) self->onBaseClick();
    };
    if (ButtonLock* lock = m_Lock.Get()) lock->Hide();
    // Plain white takes back the tint that showLock may have left.
    setColor(glm::vec4(1.f));
}

void StartButtonBase::showLock() {
    engine::Handle<ButtonLock> lock(m_Lock.Get());
    m_CurrentClickAction = [lock] {
        if (lock) lock->PlayHintAnimation();
    };
    if (ButtonLock* l = m_Lock.Get()) {
        l->Show(m_OpenFromLevel);
        setColor(l->LockedColor());
    }
}

void StartButtonBase::setColor(const glm::vec4& color) {
    for (auto& graphic : m_BaseElements)
        if (graphic) graphic->SetColor(color);
}

void StartButtonBase::onClick() {
    // The action is empty until the first OnEnable, and calling an empty std::function throws.
    if (m_CurrentClickAction) m_CurrentClickAction();
}

GameManager* StartButtonBase::m_GameManager() const { return GameManager::Instance(); }

PopupManager* StartButtonBase::m_PopupManager() const { return PopupManager::Instance(); }

}  // namespace SDK::Ui::StartLogic
