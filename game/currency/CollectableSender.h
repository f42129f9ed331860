#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

namespace SDK {

class CollectableVisualPart;
class CollectableWallet;

// Owns a fixed set of collectable pictures under itself and launches them one after another
// into the wallet's icon; each picture adds its share of the amount as it lands.
class CollectableSender : public engine::Behaviour {
    TT_TYPE(CollectableSender)
public:
    // Remembers the wallet that receives the values.
    void Initialize(CollectableWallet* wallet);
    // Launches min(amount, pictures) pictures from `start` into `target`; `onEnd` (may be empty)
    // runs once after the last one of this send has finished. Replaces a send still launching.
    void Send(engine::ui::RectTransform* start, int amount, engine::ui::RectTransform* target,
              std::function<void()> onEnd);

    // Authoring tool, never called during play: rebuilds m_Amount pictures from the template.
    void addVisuals();

    const std::vector<engine::Handle<CollectableVisualPart>>& VisualParts() const { return m_CollectableVisualParts; }
    CollectableWallet* Wallet() const;
    // True while the launching routine of the current send runs.
    bool IsLaunching() const { return m_Coroutine != 0; }
    // Pictures of the current send not yet finished (counted only while an end handler is pending).
    int PendingCount() const { return m_Count; }

    void Serialize(engine::Archive& a) override;
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine launch(engine::Handle<engine::ui::RectTransform> start, int amount,
                           engine::Handle<engine::ui::RectTransform> target, int routineId);
    void handleEndSending();
    void subscribe(bool add);

    engine::Prefab* m_CollectableVisualPartPrefab = nullptr;
    int m_Amount = 0;
    glm::vec2 m_Size{100.f, 100.f};
    std::vector<engine::Handle<CollectableVisualPart>> m_CollectableVisualParts;
    engine::Handle<CollectableWallet> m_Wallet;
    // Id of the running launching routine; 0 when none runs.
    int m_Coroutine = 0;
    int m_LastRoutineId = 0;
    std::function<void()> m_OnEndCallback;
    int m_Count = 0;
};

}  // namespace SDK
