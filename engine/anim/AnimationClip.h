#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Asset.h"
#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

// Which local transform value a track animates; rotations are Euler degrees (Z, X, Y order).
enum class AnimatedProperty { Position, Rotation, Scale };

struct AnimationKey {
    float m_Time = 0.f;
    glm::vec3 m_Value{0.f};
    void Serialize(Archive& a);
};

// One animated value of one node, found by its path of names below the animator's node.
struct AnimationTrack {
    std::string m_Path;  // empty: the animator's own node
    AnimatedProperty m_Property = AnimatedProperty::Position;
    std::vector<AnimationKey> m_Keys;  // sorted by time when loaded
    void Serialize(Archive& a);
    // Linear between keys, held before the first and after the last.
    glm::vec3 Sample(float time) const;
};

// Keyframed node transforms. Its length is the last key's time unless `m_Length` says more.
class AnimationClip final : public Asset {
    TT_TYPE(AnimationClip)
public:
    float Length() const {
        EnsureLoaded();
        return m_length;
    }
    const std::vector<AnimationTrack>& Tracks() const {
        EnsureLoaded();
        return m_Tracks;
    }
    // For clips made in code: adds a track and updates the length.
    void AddTrack(AnimationTrack track);
    void Serialize(Archive& a) override;
    void OnLoaded() override;

private:
    void finish();

    float m_Length = 0.f;
    std::vector<AnimationTrack> m_Tracks;
    float m_length = 0.f;
};

}  // namespace engine

TT_ENUM(engine::AnimatedProperty, {engine::AnimatedProperty::Position, "Position"},
        {engine::AnimatedProperty::Rotation, "Rotation"}, {engine::AnimatedProperty::Scale, "Scale"})
