#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <type_traits>

#include "engine/tween/Tween.h"

namespace engine {

// A tween of one value (float, vec2, vec3, vec4 colour, quat) read and written through
// callables. The start is read when the delay is over, so a tween appended to a sequence
// starts from wherever the steps before it left the value.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Maps (start, end, eased progress) to a value; replaces plain interpolation (punches, paths).
    using Evaluator = std::function<T(const T&, const T&, float)>;

    ValueTween(Getter getter, Setter setter, const T& end, float duration)
        : Tween(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end) {}

    // Starts from `value` instead of the current value, and shows it at once.
    void SetFrom(const T& value) {
        m_start = value;
        m_hasFrom = true;
        if (!TargetLost() && m_setter) m_setter(snap(value));
    }
    // Plays from the end value (relative to the current one when relative) to the current one.
    void FromCurrentToEnd() override {
        if (TargetLost() || !m_getter) return;
        T current = m_getter();
        T from = IsRelative() ? offset(current, m_end) : m_end;
        m_end = current;
        SetRelative(false);
        SetFrom(from);
    }
    // The end is read when the tween starts (the position a target has at that moment).
    void SetEndProvider(std::function<T()> provider) { m_endProvider = std::move(provider); }
    void SetEvaluator(Evaluator evaluator) { m_evaluator = std::move(evaluator); }
    // Rounds every component to whole units (pixel-exact UI moves).
    void SetSnapping(bool snapping) { m_snapping = snapping; }

    const T& StartValue() const { return m_start; }
    const T& EndValue() const { return m_end; }

protected:
    void captureStart() override {
        if (!m_hasFrom && m_getter) m_start = m_getter();
        if (m_endProvider) m_end = m_endProvider();
        else if (IsRelative()) m_end = offset(m_start, m_end);
    }

    void render(float eased, int loop) override {
        T from = m_start;
        T to = m_end;
        if (GetLoopType() == LoopType::Incremental && loop > 0) {
            // Each round carries on from where the previous one ended.
            from = repeatStep(m_start, m_end, loop);
            to = repeatStep(m_start, m_end, loop + 1);
        }
        T v = m_evaluator ? m_evaluator(from, to, eased) : interpolate(from, to, eased);
        if (m_setter) m_setter(snap(v));
    }

private:
    static T interpolate(const T& a, const T& b, float t) {
        if constexpr (std::is_same_v<T, glm::quat>) return glm::normalize(glm::slerp(a, b, t));
        else return a + (b - a) * t;
    }
    static T offset(const T& base, const T& by) {
        if constexpr (std::is_same_v<T, glm::quat>) return glm::normalize(base * by);
        else return base + by;
    }
    // The value after `rounds` whole rounds of an incremental loop.
    static T repeatStep(const T& start, const T& end, int rounds) {
        if constexpr (std::is_same_v<T, glm::quat>) {
            glm::quat step = glm::inverse(start) * end;
            float angle = glm::angle(step) * static_cast<float>(rounds);
            return glm::normalize(start * glm::angleAxis(angle, glm::axis(step)));
        } else {
            return start + (end - start) * static_cast<float>(rounds);
        }
    }
    T snap(const T& v) const {
        if constexpr (std::is_same_v<T, glm::quat>) return v;
        else if constexpr (std::is_same_v<T, float>) return m_snapping ? std::round(v) : v;
        else return m_snapping ? glm::round(v) : v;
    }

    Getter m_getter;
    Setter m_setter;
    Evaluator m_evaluator;
    std::function<T()> m_endProvider;
    T m_start{};
    T m_end{};
    bool m_hasFrom = false;
    bool m_snapping = false;
};

}  // namespace engine
