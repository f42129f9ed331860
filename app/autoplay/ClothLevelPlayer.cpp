/*
 * Turns the swap chosen by ClothSwapFinder into one drag between two body parts on screen. Play
 * looks at the level afresh for each swap, so no plan is kept; only the wait count carries over
 * between calls.
 */
#include "app/autoplay/ClothLevelPlayer.h"

#include "app/autoplay/AutoplayFinger.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "game/levels/cloth/BodyPart.h"
#include "game/levels/cloth/ClothMatchingLevel.h"
#include "game/levels/cloth/ClothSwapFinder.h"

namespace app {

using namespace GameplayLogic::Matching::ClothMatching;

ClothLevelPlayer::ClothLevelPlayer(ClothMatchingLevel& level) : m_level(&level) {}

bool ClothLevelPlayer::Recognises(const Level& level) { return dynamic_cast<const ClothMatchingLevel*>(&level) != nullptr; }

bool ClothLevelPlayer::NextSwap(const ClothMatchingLevel& level, BodyPart*& from, BodyPart*& onto) {
    return ClothSwapFinder::NextSwap(level, from, onto);
}

bool ClothLevelPlayer::ScreenPoint(const engine::Camera& camera, BodyPart& part, glm::vec2& point) {
    glm::vec3 centre;
    if (!ClothSwapFinder::Centre(part, centre)) return false;
    const glm::vec3 screen = camera.WorldToScreenPoint(centre);
    // A depth of zero or less is not in front of the camera, and the projected x and y then mark
    // no place to press.
    if (screen.z <= 0.f) return false;
    point = glm::vec2(screen);
    return true;
}

void ClothLevelPlayer::Play(Level& level, AutoplayFinger& finger) {
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    auto* cloth = dynamic_cast<ClothMatchingLevel*>(&level);
    const engine::Camera* camera = engine::Camera::Main();
    if (!cloth || !camera) return;
    BodyPart* from = nullptr;
    BodyPart* onto = nullptr;
    if (!NextSwap(*cloth, from, onto)) return;
    glm::vec2 a, b;
    if (!ScreenPoint(*camera, *from, a) || !ScreenPoint(*camera, *onto, b)) return;
    finger.Drag(a, b);
    // The next six calls only count down, and the seventh seeks another swap. The earlier returns
    // set no wait, so a failed try is repeated on the next call.
    m_waitFrames = k_AfterDropFrames;
}

}  // namespace app
