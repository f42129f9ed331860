#pragma once
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;

// Calls `fn` once, `seconds` from now (scaled time unless the handle is set to ignore the
// time scale). Tied to `target` when given: dropped without a call once the target dies, and
// killed with the target's tweens. Killing it without completion means no call.
TweenHandle DelayedCall(float seconds, std::function<void()> fn, Object* target = nullptr);

}  // namespace engine
