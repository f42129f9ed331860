#pragma once

namespace GameplayLogic::Animation {

// The parameters every character controller offers; code sets them by name, these values only
// document the order.
enum class eAnimation {
    Idle = 0,
    Moving = 1,
    Falling = 2,
    Sitting = 3,
    IdleIndex = 4,
    MovingIndex = 5,
    WinIndex = 6,
    Win = 7,
    Dance = 8,
    DanceIndex = 9,
};

}  // namespace GameplayLogic::Animation
