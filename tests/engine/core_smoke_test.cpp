/*
 * A fresh Runtime runs two frames and counts both.
 */
#include <gtest/gtest.h>
#include "engine/core/Runtime.h"
TEST(Smoke, Frame) { engine::Runtime r; r.RunFrames(2); EXPECT_EQ(engine::Time::FrameCount(), 2); }
