#pragma once
#include <glm/glm.hpp>

#include "app/autoplay/LevelPlayer.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace GameplayLogic::Matching::ClothMatching {
class BodyPart;
class ClothMatchingLevel;
}  // namespace GameplayLogic::Matching::ClothMatching

namespace app {

// Plays a cloth level the way a person does: each character keeps the outfit of the shirt it
// wears, and every other piece is fetched from whoever wears it by dragging one body part onto
// the other, one swap at a time.
class ClothLevelPlayer : public LevelPlayer {
public:
    // Frames to watch after a swap, so the copy has gone and the pieces are back on.
    static constexpr int k_AfterDropFrames = 6;

    explicit ClothLevelPlayer(GameplayLogic::Matching::ClothMatching::ClothMatchingLevel& level);

    static bool Recognises(const Level& level);

    // The next swap that brings a character closer to its outfit: drag `from` onto `onto`.
    // False when every character is dressed (or nothing more can be done).
    static bool NextSwap(const GameplayLogic::Matching::ClothMatching::ClothMatchingLevel& level,
                         GameplayLogic::Matching::ClothMatching::BodyPart*& from,
                         GameplayLogic::Matching::ClothMatching::BodyPart*& onto);
    // Where a press lands on this body part's collider, in screen pixels; false when off screen.
    static bool ScreenPoint(const engine::Camera& camera, GameplayLogic::Matching::ClothMatching::BodyPart& part,
                            glm::vec2& point);

    const char* KindName() const override { return "cloth"; }
    void Play(Level& level, AutoplayFinger& finger) override;

private:
    engine::Handle<GameplayLogic::Matching::ClothMatching::ClothMatchingLevel> m_level;
    int m_waitFrames = 0;
};

}  // namespace app
