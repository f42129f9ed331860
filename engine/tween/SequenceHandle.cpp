/*
 * Forwards timeline building to a sequence that may already be gone: each call locks the weak
 * reference and does nothing if that fails. Returning the handle in both cases keeps call chains
 * valid.
 */
#include "engine/tween/SequenceHandle.h"

namespace engine {

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    // The locked pointer keeps the sequence alive until the call returns.
    if (auto s = m_sequence.lock()) s->Append(tween.Lock());
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto s = m_sequence.lock()) s->Join(tween.Lock());
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) {
    if (auto s = m_sequence.lock()) s->Insert(time, tween.Lock());
    return *this;
}

// The conversion to TweenHandle picks the tween overload, so a nested sequence is added as one
// step like any other tween.
SequenceHandle& SequenceHandle::Append(const SequenceHandle& sequence) { return Append(TweenHandle(sequence)); }
SequenceHandle& SequenceHandle::Join(const SequenceHandle& sequence) { return Join(TweenHandle(sequence)); }
SequenceHandle& SequenceHandle::Insert(float time, const SequenceHandle& sequence) {
    return Insert(time, TweenHandle(sequence));
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto s = m_sequence.lock()) s->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    if (auto s = m_sequence.lock()) s->PrependInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
    // If the sequence is gone, the callback is discarded without being run.
    if (auto s = m_sequence.lock()) s->AppendCallback(std::move(fn));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> fn) {
    if (auto s = m_sequence.lock()) s->InsertCallback(time, std::move(fn));
    return *this;
}

}  // namespace engine
