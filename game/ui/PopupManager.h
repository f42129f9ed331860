#pragma once
#include <typeinfo>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/ui/PopupBase.h"

namespace SDK::Ui {

// Holds every popup under its node, finds one by its exact type, closes them all on every game
// reset and opens the start screen on every level load.
class PopupManager : public Patterns::Singleton<PopupManager> {
    TT_TYPE(PopupManager)
public:
    // Every popup among the descendants, inactive ones included, in hierarchy order.
    void setRefs() override;
    void OnEnable() override;

    // The first popup whose run-time type is exactly T (a subclass does not match); logs a miss.
    template <class T>
    T* GetPopup() {
        return static_cast<T*>(getPopup(typeid(T)));
    }
    template <class T>
    void Open() {
        if (T* popup = GetPopup<T>()) popup->Open();
    }
    template <class T>
    void Close() {
        if (T* popup = GetPopup<T>()) popup->Close(false);
    }
    template <class T>
    void CloseInstant() {
        if (T* popup = GetPopup<T>()) popup->Close(true);
    }

    const std::vector<engine::Handle<PopupBase>>& Popups() const { return m_Popups; }

protected:
    void OnDisable() override;

private:
    PopupBase* getPopup(const std::type_info& type);
    void onGameReset();
    void onLevelLoaded(int level);

    std::vector<engine::Handle<PopupBase>> m_Popups;
};

}  // namespace SDK::Ui
