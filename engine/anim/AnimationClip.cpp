/*
 * Holds keyframe tracks and evaluates them at a given time. Loading and AddTrack both end in
 * finish(), which sorts each track's keys and works out the playable length. Sample depends on
 * that order, because it finds the surrounding keys by binary search.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/content/Archive.h"
#include "engine/content/AssetDatabase.h"

namespace engine {

TT_REGISTER_ASSET(AnimationClip)

namespace {
// The biggest content files, played only by walking characters: read on first use, or ahead.
[[maybe_unused]] const bool k_ReadOnFirstUse = (AssetDatabase::LoadOnFirstUse(typeid(AnimationClip)), true);
}  // namespace

void AnimationKey::Serialize(Archive& a) {
    a("m_Time", m_Time);
    a("m_Value", m_Value);
}

void AnimationTrack::Serialize(Archive& a) {
    a("m_Path", m_Path);
    a("m_Property", m_Property);
    a("m_Keys", m_Keys);
}

glm::vec3 AnimationTrack::Sample(float time) const {
    if (m_Keys.empty()) return glm::vec3(0.f);
    if (time <= m_Keys.front().m_Time) return m_Keys.front().m_Value;
    if (time >= m_Keys.back().m_Time) return m_Keys.back().m_Value;
    // The two returns above leave a time strictly between the first and last key, so `next` has a
    // key before it. Keys of value 0 at 1 s and 10 at 3 s, sampled at 1.5 s, give f = 0.25 and the
    // value 2.5.
    auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.m_Time; });
    auto prev = next - 1;
    float span = next->m_Time - prev->m_Time;
    float f = span > 0.f ? (time - prev->m_Time) / span : 1.f;
    return glm::mix(prev->m_Value, next->m_Value, f);
}

void AnimationClip::Serialize(Archive& a) {
    a("m_Length", m_Length);
    a("m_Tracks", m_Tracks);
    if (a.IsLoading()) finish();
}

void AnimationClip::OnLoaded() { finish(); }

void AnimationClip::AddTrack(AnimationTrack track) {
    EnsureLoaded();
    m_Tracks.push_back(std::move(track));
    finish();
}

void AnimationClip::finish() {
    // Starts from the stored m_Length each time, so repeated calls agree: a stored 2 with a last
    // key at 3 gives 3, with a last key at 1 it stays 2.
    m_length = std::max(m_Length, 0.f);
    for (AnimationTrack& t : m_Tracks) {
        // Stable, so two keys at the same time keep their order and a jump made from them keeps
        // its direction.
        std::stable_sort(t.m_Keys.begin(), t.m_Keys.end(),
                         [](const AnimationKey& x, const AnimationKey& y) { return x.m_Time < y.m_Time; });
        if (!t.m_Keys.empty()) m_length = std::max(m_length, t.m_Keys.back().m_Time);
    }
}

}  // namespace engine
