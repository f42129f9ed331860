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
    // Raised with the new balance after every change.
    engine::Event<int> onValueChanged;

    // Adds at once with the number's punch and, when asked, the icon's punch. Negative lowers.
    void Add(int amount, bool isNeededAnimation);
    // Pictures appear at `start` and fly into the icon, each adding its share as it lands;
    // `onEnd` (may be empty) runs once after the last one has finished.
    void AddWithAnimation(int amount, engine::ui::RectTransform* start, std::function<void()> onEnd);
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
    void updateText(int value);
    void show();
    void hide();
    void punchAmount();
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
};

}  // namespace SDK
