#pragma once
#include <glm/vec3.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

class Box;

// Two pushers that exchange boxes: the first carries a full box from the taking point to the
// out point, the second brings the next empty box in from where both rest.
class PusherHandler : public engine::Behaviour {
    TT_TYPE(PusherHandler)
public:
    // The exchange, from the moment the old box became full.
    static constexpr float k_StartDelay = 1.5f;
    static constexpr float k_ReachTime = 0.5f;
    static constexpr float k_PushOutTime = 1.25f;
    static constexpr float k_SecondPusherDelay = 0.25f;
    static constexpr float k_BringInTime = 1.f;
    static constexpr float k_ReturnTime = 1.f;

    void Serialize(engine::Archive& a) override;
    // The four nodes by deep child name.
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Pushes `box` out and brings `spawnBox` (inactive until then) to the taking point. A box
    // filled while it still rides in finishes its ride first; its exchange starts on arrival.
    void MoveBoxes(Box* box, Box* spawnBox);
    // From an exchange's start until its new box stands at the taking point.
    bool IsExchanging() const { return m_IsExchanging; }

    engine::Node* FirstPusher() const { return m_FirstPusher.Get(); }
    engine::Node* SecondPusher() const { return m_SecondPusher.Get(); }
    engine::Node* TakingBoxPoint() const { return m_TakingBoxPoint.Get(); }
    engine::Node* OutPoint() const { return m_OutPoint.Get(); }
    const glm::vec3& PusherInitialPosition() const { return m_PusherInitialPosition; }

private:
    void resetPusher(engine::Node* pusher);
    void reachOldBox();
    void pushOldBoxOut();
    void bringNewBoxIn();
    void onFirstPusherOut(Box* old);
    void onSecondPusherIn();

    engine::Handle<engine::Node> m_FirstPusher;
    engine::Handle<engine::Node> m_SecondPusher;
    engine::Handle<engine::Node> m_TakingBoxPoint;
    engine::Handle<engine::Node> m_OutPoint;
    glm::vec3 m_PusherInitialPosition{0.f};
    // Where the new box rides on the second pusher.
    glm::vec3 m_BoxInnerPosition{0.076f, -0.26f, 0.85f};
    engine::Handle<Box> m_OldBox;
    engine::Handle<Box> m_NewBox;
    engine::TweenHandle m_DelayTween;
    bool m_IsExchanging = false;
    // The exchange asked for while another was running, started when that one's box arrives.
    bool m_HasPending = false;
    engine::Handle<Box> m_PendingOldBox;
    engine::Handle<Box> m_PendingNewBox;
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching
