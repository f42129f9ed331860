#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// The value at `t` over keys sorted by time (at least one): the first key's before it, the last
// key's after it, and `mix(a, b, fraction)` between the two keys around `t`. Curves and
// gradients share it, each with its own way of mixing two values.
template <class Key, class Value, class Mix>
Value SampleKeys(const std::vector<Key>& keys, float t, Value Key::*value, Mix mix) {
    if (t <= keys.front().Time) return keys.front().*value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t > b.Time) continue;
        float span = b.Time - a.Time;
        float f = span > 0.f ? (t - a.Time) / span : 1.f;
        return mix(a.*value, b.*value, f);
    }
    return keys.back().*value;
}

}  // namespace engine
