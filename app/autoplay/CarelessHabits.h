#pragma once
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

class Level;

namespace app {

class AutoplayFinger;
class LevelPlayer;

// The mistakes a person makes, at a rate from 0 (none) to 1 (one before every right move):
// an entity dropped on a receiver that does not take it, on nothing, at or beyond the screen's
// edge or with the pointer outside the window, a second finger tapping during a carry, a
// double tap on a popup button, a tap while the screen fades. Its own random source keeps the
// game's randomness the same whatever mistakes are made.
class CarelessHabits {
public:
    enum class Mistake { WrongReceiver, DropOnNothing, DropAtEdge, DropBeyondEdge, DropOutsideWindow, SecondFingerTap, Count };

    // Pixels past the screen's edge of a drop beyond it, and of one with the pointer outside the window.
    static constexpr float k_BeyondEdge = 24.f;
    static constexpr float k_OutsideWindow = 400.f;
    // Frames a wanted mistake may wait for the level to offer it before it is forgotten.
    static constexpr int k_PatienceFrames = 120;
    // A person's time to see, choose and reach for the next move, in seconds: log-normal around the
    // median (choice reaction times are skewed to the slow side), never below the floor nor above the cap.
    static constexpr double k_ChoosingMedian = 0.8;
    static constexpr double k_ChoosingSpread = 0.45;
    static constexpr double k_ChoosingFloor = 0.25;
    static constexpr double k_ChoosingCap = 3.0;

    CarelessHabits(double rate, std::uint64_t seed);

    double Rate() const { return m_rate; }
    // True at the rate: this time, the person slips.
    bool Slips();
    // A whole number from 0 to `below` - 1.
    int Pick(int below);
    // Seconds before the next move, right or wrong: a person is slower than the built-in player.
    double ChoosingSeconds();

    // Queues one mistake on `level` through `finger`; false when none could be made this frame.
    bool MakeMistake(Level& level, LevelPlayer& player, AutoplayFinger& finger, glm::vec2 screen);
    // A tap somewhere on the screen, as a person taps at a picture that is not there yet.
    void TapAnywhere(AutoplayFinger& finger, glm::vec2 screen);
    // How many mistakes of each kind were made.
    int Made(Mistake mistake) const { return m_made[int(mistake)]; }

private:
    bool makeOne(Mistake mistake, Level& level, LevelPlayer& player, AutoplayFinger& finger, glm::vec2 screen);
    glm::vec2 pointOnScreen(glm::vec2 screen);
    // A point `past` pixels beyond a random edge of the screen (0: on the edge itself).
    glm::vec2 pointPastEdge(glm::vec2 screen, float past);

    double m_rate;
    std::mt19937_64 m_random;
    int m_made[int(Mistake::Count)] = {};
};

}  // namespace app
