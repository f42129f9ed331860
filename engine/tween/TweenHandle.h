#pragma once
#include <memory>

#include "engine/tween/TweenOptions.h"

namespace engine {

// Weak reference to a tween or delayed call: safe to keep and to use after it finished.
class TweenHandle : public TweenOptions<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : m_tween(std::move(tween)) {}

    // The tween while it is kept by the manager or a sequence; null afterwards.
    Tween* Get() const { return m_tween.lock().get(); }
    std::shared_ptr<Tween> Lock() const { return m_tween.lock(); }
    explicit operator bool() const { return IsActive(); }
    void Reset() { m_tween.reset(); }
    bool operator==(const TweenHandle& other) const { return Get() == other.Get(); }

private:
    std::weak_ptr<Tween> m_tween;
};

}  // namespace engine
