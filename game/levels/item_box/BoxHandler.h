#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/matching/MatchingReceiverHandlerBase.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

class Box;
class PusherHandler;

// Keeps one box in play, counts full boxes, has full ones exchanged by the pushers and declares
// the win two seconds after the last needed box is full.
class BoxHandler : public MatchingReceiverHandlerBase {
    TT_TYPE(BoxHandler)
public:
    static constexpr float k_WinDelay = 2.f;

    engine::ui::Sprite* m_Icon() const override;
    int WinAmount() const override { return m_NeededAmount; }
    // The box in play waits; the other boxes still needed come empty, as large.
    Winnability Outlook() const override;

    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    // Boxes to fill and items per box; activates the handler and prepares the first box.
    void Init(int neededAmount, int boxCapacity);

    Box* CurrentBox() const { return m_CurrentBox.Get(); }
    PusherHandler* GetPusherHandler() const { return m_PusherHandler.Get(); }
    int BoxCapacity() const { return m_BoxCapacity; }

private:
    void spawn();
    void onLevelStarted();
    void onFullBox();

    engine::Handle<PusherHandler> m_PusherHandler;
    int m_NeededAmount = 0;
    int m_BoxCapacity = 0;
    engine::Handle<Box> m_CurrentBox;
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching
