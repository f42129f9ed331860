#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;

// Runs every tween and delayed call once per frame, after the routines and before the late
// frame. Tweens created while it steps start on the next frame.
class TweenManager final : public System {
public:
    TweenManager() = default;
    ~TweenManager() override;

    // The current runtime's manager, or null (with an error line, at most one per frame) when none is registered.
    static TweenManager* Instance();

    const char* SystemName() const override { return "TweenManager"; }
    void TweenStep() override;
    // A new scene: nothing of the old one may be animated or called back.
    void OnSceneCleared() override { KillAll(false); }

    // Advances every tween by one frame of the given deltas (the frame loop passes Time's).
    void Step(float scaledDelta, float unscaledDelta);

    TweenHandle Add(std::shared_ptr<Tween> tween);

    // Kills the top-level tweens and delayed calls tied to `target`; returns how many.
    int KillTarget(const Object* target, bool complete = false);
    int KillId(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    // Top-level tweens and delayed calls that are still going to play (paused ones included).
    int ActiveCount() const;
    // Of those, the ones not paused.
    int PlayingCount() const;

private:
    template <class Pred>
    int killWhere(Pred pred, bool complete);
    void sweep();

    std::vector<std::shared_ptr<Tween>> m_tweens;
    std::vector<std::shared_ptr<Tween>> m_pending;
    int m_busy = 0;  // nesting depth of walks over the lists
};

}  // namespace engine
