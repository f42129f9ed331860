#pragma once
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/LevelPlayer.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace GameplayLogic::Matching::ItemBoxMatching {
class Box;
class Item;
class ItemBoxMatchingConfig;
class ItemBoxMatchingLevel;
}  // namespace GameplayLogic::Matching::ItemBoxMatching

namespace app {

// Plays an item-box level the way a person does: waits for the heap and the open box to settle,
// picks the kind the box collects (or, for an empty box, the kind with the most items lying
// free among those with enough items left to fill it), presses on an item of that kind that is
// not covered by another (on the part of it that shows, when it lies half past the screen's
// edge), and drags it into the box. An item of the wanted kind buried under others is uncovered by moving the one on
// top aside first.
class ItemBoxLevelPlayer : public LevelPlayer {
public:
    // Frames a thing must stay put before it is touched or aimed at.
    static constexpr int k_StillFrames = 4;
    // Movement per frame, in world units, under which something counts as still.
    static constexpr float k_StillDistance = 0.004f;
    // Movement per frame under which a rolling item can still be caught where it shows.
    static constexpr float k_SlowDistance = 0.03f;
    // Frames to watch after a drop before the next gesture, so the item lands first.
    static constexpr int k_AfterDropFrames = 6;
    // Pixels inside the screen's edge where a finger can still press.
    static constexpr float k_EdgeInset = 2.f;
    // Points per side of the grid tried over an item's on-screen bounds.
    static constexpr int k_BoundsSteps = 5;

    explicit ItemBoxLevelPlayer(GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingLevel& level);

    static bool Recognises(const Level& level);

    const char* KindName() const override { return "item-box"; }
    void Play(Level& level, AutoplayFinger& finger) override;
    bool PlayWrong(Level& level, AutoplayFinger& finger) override;

private:
    using Box = GameplayLogic::Matching::ItemBoxMatching::Box;
    using Item = GameplayLogic::Matching::ItemBoxMatching::Item;
    using Config = GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingConfig;

    struct Track {
        glm::vec3 position{0.f};
        int stillFrames = 0;
        int slowFrames = 0;
    };

    // Measures `node` once this frame; true once it has kept still for k_StillFrames frames.
    bool isStill(const engine::Node* node);
    // Whether `node` has moved less than k_SlowDistance per frame for k_StillFrames frames, as
    // last measured by isStill.
    bool wasSlow(const engine::Node* node) const;
    // The box that still has room, standing still where the finger can reach it.
    Box* openBox();
    bool freeItem(Item& item) const;
    // The kind to collect now: the box's kind, or for an empty box the kind with most free items.
    const Config* wantedKind(const Box& box);
    // Points to try pressing on `item`: around its centre when on screen, then over its bounds' visible part.
    std::vector<glm::vec2> pressCandidates(const engine::Camera& camera, Item& item) const;
    // A screen point on `item` where a press picks up this very item, or false when covered.
    bool pressPoint(const engine::Camera& camera, Item& item, glm::vec2& point, Item*& onTop) const;
    // A screen point over the box where a release hands the item to this very box.
    bool dropPoint(const engine::Camera& camera, Box& box, glm::vec2& point) const;
    // A screen point on the table away from the heap and the box, for an item moved aside.
    bool asidePoint(const engine::Camera& camera, const Box& box, glm::vec2& point) const;
    bool onScreen(const glm::vec3& screen) const;

    engine::Handle<GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingLevel> m_level;
    std::unordered_map<const engine::Node*, Track> m_tracks;
    int m_waitFrames = 0;
    int m_asideCount = 0;
};

}  // namespace app
