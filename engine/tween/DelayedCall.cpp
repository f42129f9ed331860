#include "engine/tween/DelayedCall.h"

#include "engine/tween/NodeTweens.h"

namespace engine {

TweenHandle DelayedCall(float seconds, std::function<void()> fn, Object* target) {
    // A tween that renders nothing: its completion is the call.
    auto call = std::make_shared<Tween>(seconds);
    call->SetEase(Ease::Linear);
    call->OnComplete(std::move(fn));
    return Tweens::Start(std::move(call), target);
}

}  // namespace engine
