#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/ValueTween.h"

namespace engine {

// The fluent options shared by tween and sequence handles. Every call is safe on a handle
// whose tween has finished, was killed or never existed: it does nothing.
template <class Self>
class TweenOptions {
public:
    Self& SetEase(Ease ease) { return with([&](Tween& t) { t.SetEase(ease); }); }
    Self& SetDelay(float seconds) { return with([&](Tween& t) { t.SetDelay(seconds); }); }
    // `count` rounds in total (1: once); -1 loops without end.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return with([&](Tween& t) { t.SetLoops(count, type); });
    }
    // The end value is an offset from the value at the start.
    Self& SetRelative(bool relative = true) { return with([&](Tween& t) { t.SetRelative(relative); }); }
    // Runs on unscaled time: a time scale of 0 does not hold it back.
    Self& SetIgnoreTimeScale(bool ignore = true) { return with([&](Tween& t) { t.SetIgnoreTimeScale(ignore); }); }
    Self& SetId(std::string id) { return with([&](Tween& t) { t.SetId(std::move(id)); }); }
    Self& SetTarget(Object* target) { return with([&](Tween& t) { t.SetTarget(target); }); }
    Self& OnStart(std::function<void()> fn) { return with([&](Tween& t) { t.OnStart(std::move(fn)); }); }
    Self& OnUpdate(std::function<void()> fn) { return with([&](Tween& t) { t.OnUpdate(std::move(fn)); }); }
    Self& OnComplete(std::function<void()> fn) { return with([&](Tween& t) { t.OnComplete(std::move(fn)); }); }
    // Plays from the end value to the current one (which becomes the end), showing the end now.
    Self& From() { return with([&](Tween& t) { t.FromCurrentToEnd(); }); }
    // Starts from `value` (shown at once) instead of the current value.
    Self& From(float value) { return fromValue(value); }
    Self& From(const glm::vec2& value) { return fromValue(value); }
    Self& From(const glm::vec3& value) { return fromValue(value); }
    Self& From(const glm::vec4& value) { return fromValue(value); }
    Self& From(const glm::quat& value) { return fromValue(value); }
    // Rounds the animated value to whole units.
    Self& SetSnapping(bool snapping = true) {
        Tween* t = self().Get();
        if (auto* f = dynamic_cast<ValueTween<float>*>(t)) f->SetSnapping(snapping);
        else if (auto* v2 = dynamic_cast<ValueTween<glm::vec2>*>(t)) v2->SetSnapping(snapping);
        else if (auto* v3 = dynamic_cast<ValueTween<glm::vec3>*>(t)) v3->SetSnapping(snapping);
        else if (auto* v4 = dynamic_cast<ValueTween<glm::vec4>*>(t)) v4->SetSnapping(snapping);
        return self();
    }
    Self& Pause() { return with([](Tween& t) { t.Pause(); }); }
    Self& Play() { return with([](Tween& t) { t.Play(); }); }

    // Stops it; on-complete runs only with `complete`, after jumping to the end value.
    void Kill(bool complete = false) {
        // Held strongly: a completion callback may drop the last other reference.
        if (auto t = self().Lock()) t->Kill(complete);
    }
    bool IsActive() const {
        Tween* t = self().Get();
        return t && t->IsActive();
    }
    bool IsPlaying() const {
        Tween* t = self().Get();
        return t && t->IsPlaying();
    }
    bool IsComplete() const {
        Tween* t = self().Get();
        return t && t->IsComplete();
    }
    float Duration() const {
        Tween* t = self().Get();
        return t ? t->Duration() : 0.f;
    }
    float Elapsed() const {
        Tween* t = self().Get();
        return t ? t->Elapsed() : 0.f;
    }
    int CompletedLoops() const {
        Tween* t = self().Get();
        return t ? t->CompletedLoops() : 0;
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
    template <class F>
    Self& with(F&& f) {
        if (Tween* t = self().Get()) f(*t);
        return self();
    }
    template <class T>
    Self& fromValue(const T& value) {
        Tween* t = self().Get();
        if (!t) return self();
        if (auto* v = dynamic_cast<ValueTween<T>*>(t)) v->SetFrom(value);
        else Log::Warning("From() was given a value of another type than the tween animates; ignored.");
        return self();
    }
};

}  // namespace engine
