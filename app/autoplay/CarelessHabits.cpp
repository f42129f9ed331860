/*
 * Turns random draws into a person's slips, queued on the finger as ordinary gestures. MakeMistake
 * picks a kind and makeOne builds it, either by asking the level player for a wrong move or by
 * letting it plan the right move on a scratch finger and then spoiling the result. The draws share
 * one generator, so a seed repeats its sequence only while the order of calls stays the same.
 */
#include "app/autoplay/CarelessHabits.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/AutoplayFinger.h"
#include "app/autoplay/LevelPlayer.h"

namespace app {

CarelessHabits::CarelessHabits(double rate, std::uint64_t seed) : m_rate(rate), m_random(seed) {}

bool CarelessHabits::Slips() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < m_rate; }

double CarelessHabits::ChoosingSeconds() {
    // The distribution takes the mean of the logarithm, so passing log(0.8) puts the median at 0.8
    // seconds.
    const double seconds = std::lognormal_distribution<double>(std::log(k_ChoosingMedian), k_ChoosingSpread)(m_random);
    return std::clamp(seconds, k_ChoosingFloor, k_ChoosingCap);
}

int CarelessHabits::Pick(int below) { return below <= 1 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(m_random); }

glm::vec2 CarelessHabits::pointOnScreen(glm::vec2 screen) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    return {unit(m_random) * screen.x, unit(m_random) * screen.y};
}

glm::vec2 CarelessHabits::pointPastEdge(glm::vec2 screen, float past) {
    glm::vec2 point = pointOnScreen(screen);
    // On a screen 800 pixels wide, `past` 24 gives x = -24 or 823, and `past` 0 gives the
    // outermost pixels 0 and 799.
    switch (Pick(4)) {
        case 0: point.x = -past; break;
        case 1: point.x = screen.x - 1.f + past; break;
        case 2: point.y = -past; break;
        default: point.y = screen.y - 1.f + past; break;
    }
    return point;
}

void CarelessHabits::TapAnywhere(AutoplayFinger& finger, glm::vec2 screen) { finger.Tap(pointOnScreen(screen)); }

bool CarelessHabits::MakeMistake(Level& level, LevelPlayer& player, AutoplayFinger& finger, glm::vec2 screen) {
    // A kind of level that offers no wrong receiver gets another kind of mistake.
    const Mistake first = Mistake(Pick(int(Mistake::Count)));
    // Starting at kind 4, the loop tries 4, 5, 0, 1, 2, 3, so each kind gets one try.
    for (int i = 0; i < int(Mistake::Count); ++i) {
        Mistake mistake = Mistake((int(first) + i) % int(Mistake::Count));
        if (makeOne(mistake, level, player, finger, screen)) {
            ++m_made[int(mistake)];
            return true;
        }
    }
    return false;
}

bool CarelessHabits::makeOne(Mistake mistake, Level& level, LevelPlayer& player, AutoplayFinger& finger, glm::vec2 screen) {
    if (mistake == Mistake::WrongReceiver) return player.PlayWrong(level, finger);
    // The other mistakes start as the right move: the press is where the player meant it.
    AutoplayFinger meant;
    // The scratch finger only records the drag, but a player that starts a wait after its move
    // does so here too.
    player.Play(level, meant);
    glm::vec2 from, to;
    if (!meant.QueuedDrag(from, to)) return false;
    switch (mistake) {
        case Mistake::DropOnNothing: to = pointOnScreen(screen); break;
        case Mistake::DropAtEdge: to = pointPastEdge(screen, 0.f); break;
        case Mistake::DropBeyondEdge: to = pointPastEdge(screen, k_BeyondEdge); break;
        case Mistake::DropOutsideWindow: to = pointPastEdge(screen, k_OutsideWindow); break;
        default: break;
    }
    finger.Drag(from, to);
    if (mistake == Mistake::SecondFingerTap) finger.TapDuring(pointOnScreen(screen), 2 + Pick(AutoplayFinger::k_DragMoveFrames));
    return true;
}

}  // namespace app
