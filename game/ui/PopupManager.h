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

    // A level is being played: started, not yet won, lost or reset.
    bool IsInPlay() const { return m_IsInPlay; }
    // The open popup drawn last (on top), or null.
    PopupBase* TopPopup() const;
    // Opens the pause popup during play when no other popup is open; false otherwise.
    bool OpenPause();
    // The back key (Escape): the top popup handles it; with none open, play pauses.
    void OnBackKey();
    void Update() override;
protected:
    void OnDisable() override;

private:
    PopupBase* getPopup(const std::type_info& type);
    void onGameReset();
    void onLevelLoaded(int level);
    void onLevelStarted();
    // A won or lost level never stays paused: the result popup needs the game running.
    void onLevelDecided();
    void onLevelEnded();
    // The pause popup if the scene has one (no log line when it has not).
    PopupBase* pausePopup() const;

    bool m_IsInPlay = false;
    std::vector<engine::Handle<PopupBase>> m_Popups;
};

}  // namespace SDK::Ui
