#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/currency/eCollectable.h"

namespace SDK {

class CollectableSender;

// The balance of one kind of collectable, kept in the preference store and shown as an icon
// with a short number. Pays in at once (Add) or through flying pictures (AddWithAnimation).
// Earnings are stored the moment they are earned; flying pictures only show them, so the shown
// number lags the stored balance until the last picture of a flight has landed.
class CollectableWallet : public engine::Behaviour {
    TT_TYPE(CollectableWallet)
public:
    // Editor settings that no operation reads; the display follows the game events only.
    class HidingData {
    public:
        bool IsNeedHideOnLevelCompleted() const { return m_IsNeedHideOnLevelCompleted; }
        bool IsNeedHideOnLevelFailed() const { return m_IsNeedHideOnLevelFailed; }
        void Serialize(engine::Archive& a);

    private:
        bool m_IsNeedHideOnLevelCompleted = false;
        bool m_IsNeedHideOnLevelFailed = true;
    };

    eCollectable CollectableType() const { return m_CollectableType; }
    // The stored balance; never cached.
    int Amount() const;
    // What the number shows: the stored balance less what is still flying in.
    int ShownAmount() const;
    // Raised with the new stored balance after every change.
    engine::Event<int> onValueChanged;
    // Raised with the new shown number after every change of it.
    engine::Event<int> onShownAmountChanged;

    // Adds at once with the number's punch and, when asked, the icon's punch. Negative lowers.
    // The balance saturates at the integer range.
    void Add(int amount, bool isNeededAnimation);
    // Stores an earning of `amount` (more than 0) now and holds it back from the shown number
    // until pictures show it (ShowWithAnimation). False, with one warning, for 0 or less.
    bool Earn(int amount);
    // Flies pictures of an amount already earned from `start` into the icon; each landing shows
    // its share; `onEnd` (may be empty) runs once after the last one has finished.
    void ShowWithAnimation(int amount, engine::ui::RectTransform* start, std::function<void()> onEnd);
    // Earn, then ShowWithAnimation: the balance is right at once, the number catches up.
    void AddWithAnimation(int amount, engine::ui::RectTransform* start, std::function<void()> onEnd);
    // A picture landed carrying `value` of an earning: the number shows it, with a punch and a
    // coin tick a step above the flight's tick before.
    void ShowArrived(int value, bool isNeededAnimation);
    // Pitch of a flight's tick after `landed` earlier ones: a semitone a picture, up to an octave.
    static float TickPitch(int landed);
    static constexpr int k_TickSteps = 12;
    // Takes the amount away when the balance allows it; otherwise shakes the number and keeps it.
    bool CanRemove(int amount);

    // Display parts, gathered from the children in setRefs.
    engine::ui::Text* AmountDisplay() const { return m_AmountDisplay.Get(); }
    engine::ui::RectTransform* TargetTransform() const { return m_TargetTransform.Get(); }
    CollectableSender* Sender() const { return m_CollectableSender.Get(); }
    engine::Node* Visual() const { return m_Visual.Get(); }
    const HidingData& GetHidingData() const { return m_HidingData; }

    void Serialize(engine::Archive& a) override;
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void setAmount(int value);
    // Writes the balance and raises onValueChanged; the shown number is the caller's business.
    void storeAmount(int value);
    void updateText(int shown);
    // Every earning has been shown (a flight ended, or pictures can no longer land).
    void catchUp();
    void setUnshown(long long value);
    void show();
    void hide();
    void punchAmount();
    void punchIcon();
    static void punch(engine::TweenHandle& running, engine::Node* node, const glm::vec3& scale, float time, int vibration);

    eCollectable m_CollectableType = eCollectable::Coin;
    HidingData m_HidingData;
    engine::Handle<engine::ui::Text> m_AmountDisplay;
    engine::Handle<engine::ui::RectTransform> m_AmountRect;
    engine::Handle<engine::ui::RectTransform> m_TargetTransform;
    engine::Handle<CollectableSender> m_CollectableSender;
    engine::Handle<engine::Node> m_Visual;
    engine::TweenHandle m_PunchingAmount;
    engine::TweenHandle m_PunchingIcon;
    engine::SequenceHandle m_ShakeAmount;
    glm::vec3 m_StartAmountPosition{0.f};
    // Earned and stored, not yet shown by a landed picture.
    long long m_Unshown = 0;
    // Pictures landed since the current flight began (each ticks higher).
    int m_Landed = 0;
};

}  // namespace SDK
