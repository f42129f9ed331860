#pragma once
#include <functional>
#include <memory>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

// Weak reference to a sequence, with the calls that build its timeline. Steps are tweens
// made by the usual factories; once put into a sequence they run only as its part.
class SequenceHandle : public TweenOptions<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<TweenSequence> sequence) : m_sequence(std::move(sequence)) {}

    SequenceHandle& Append(const TweenHandle& tween);
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float time, const TweenHandle& tween);
    SequenceHandle& Append(const SequenceHandle& sequence);
    SequenceHandle& Join(const SequenceHandle& sequence);
    SequenceHandle& Insert(float time, const SequenceHandle& sequence);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& PrependInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> fn);
    SequenceHandle& InsertCallback(float time, std::function<void()> fn);

    TweenSequence* Get() const { return m_sequence.lock().get(); }
    std::shared_ptr<Tween> Lock() const { return m_sequence.lock(); }
    explicit operator bool() const { return IsActive(); }
    // The same sequence as a plain tween handle (to store it where any tween may go).
    operator TweenHandle() const { return TweenHandle(std::weak_ptr<Tween>(m_sequence.lock())); }
    void Reset() { m_sequence.reset(); }

private:
    std::weak_ptr<TweenSequence> m_sequence;
};

}  // namespace engine
