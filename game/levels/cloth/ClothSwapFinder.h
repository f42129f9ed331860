#pragma once
#include <glm/glm.hpp>

namespace GameplayLogic::Matching::ClothMatching {

class BodyPart;
class ClothMatchingLevel;

// The next helpful move of a cloth level, shared by the built-in player and the first level's
// tutorial hand: each character keeps the outfit of the first piece it wears after the hat, and
// a piece of that outfit is fetched from whoever wears it by dragging one body part onto the other.
class ClothSwapFinder {
public:
    // The next swap that brings a character closer to its outfit: drag `from` onto `onto`.
    // False when every character is dressed (or nothing more can be done).
    static bool NextSwap(const ClothMatchingLevel& level, BodyPart*& from, BodyPart*& onto);
    // The centre of the body part's collider in world space; false without one.
    static bool Centre(const BodyPart& part, glm::vec3& centre);
};

}  // namespace GameplayLogic::Matching::ClothMatching
