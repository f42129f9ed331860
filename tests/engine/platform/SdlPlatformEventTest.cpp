/*
 * Queues hand-made SDL events on a hidden window and checks what one runtime step turns them into.
 * The fixture builds a runtime with an SdlPlatform and remembers the window's id, which the mouse
 * events carry. A test pushes events, calls Step, then reads the platform's input state or the
 * runtime's quit flag.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/platform/SdlPlatform.h"

using namespace engine;

namespace {

// Real SDL events pushed into the queue of an offscreen window: what a mouse and a finger send.
class SdlPlatformEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before AddSystem, because SDL picks its video driver when video starts. The last
        // argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        runtime = std::make_unique<Runtime>();
        SdlPlatformOptions o;
        o.windowSize = {200, 400};
        o.hidden = true;
        o.vsync = false;
        platform = runtime->AddSystem<SdlPlatform>(o);
        // A skip in SetUp also skips the test body, so the tests use platform and windowId without
        // checking them.
        if (!platform->HasGraphics()) GTEST_SKIP() << "no window under the offscreen driver";
        windowId = sdl().GetWindowID(sdl().GL_GetCurrentWindow());
    }

    // The union member to fill depends on the type: anything but motion is taken as a left button
    // event.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId;
            e.motion.which = 0;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId;
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        sdl().PushEvent(&e);
    }

    std::unique_ptr<Runtime> runtime;
    SdlPlatform* platform = nullptr;
    Uint32 windowId = 0;
};

}  // namespace

TEST_F(SdlPlatformEvents, MouseDragBecomesPointerZeroFromTheBottomLeft) {
    glm::ivec2 size = platform->ScreenSize();
    // Events use window units, ScreenSize may be larger. For an 800 high screen sy is 2, so y =
    // 100 is expected at 800 - 200 = 600.
    float sx = static_cast<float>(size.x) / 200.f, sy = static_cast<float>(size.y) / 400.f;
    mouse(SDL_MOUSEBUTTONDOWN, 50, 100);
    runtime->Step();
    const InputState& in = platform->GetInput();
    ASSERT_EQ(in.Touches().size(), 1u);
    EXPECT_EQ(in.Touches()[0].fingerId, 0);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(in.PointerPressedThisFrame());
    // y is flipped: 100 px below the top of a 400 px window is 300 px above the bottom.
    EXPECT_NEAR(in.PointerPosition().x, 50.f * sx, 1.f);
    EXPECT_NEAR(in.PointerPosition().y, size.y - 100.f * sy, 1.f);

    mouse(SDL_MOUSEMOTION, 80, 150);
    runtime->Step();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_NEAR(in.PointerPosition().y, size.y - 150.f * sy, 1.f);

    mouse(SDL_MOUSEBUTTONUP, 80, 150);
    runtime->Step();
    EXPECT_TRUE(in.PointerReleasedThisFrame());
    EXPECT_FALSE(in.PointerHeld());
    runtime->Step();
    EXPECT_TRUE(in.Touches().empty()) << "an ended touch leaves the list the frame after";
}

// Either event differs from an accepted press in one field: the button or the mouse id.
TEST_F(SdlPlatformEvents, RightButtonAndTouchDuplicatesAreIgnored) {
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.windowID = windowId;
    right.button.button = SDL_BUTTON_RIGHT;
    sdl().PushEvent(&right);
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.windowID = windowId;
    synthetic.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a finger: the finger event counts
    synthetic.button.button = SDL_BUTTON_LEFT;
    sdl().PushEvent(&synthetic);
    runtime->Step();
    EXPECT_TRUE(platform->GetInput().Touches().empty());
    EXPECT_FALSE(platform->GetInput().PointerHeld());
}

TEST_F(SdlPlatformEvents, ClosingTheWindowAsksTheRuntimeToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdl().PushEvent(&quit);
    runtime->Step();
    EXPECT_TRUE(runtime->QuitRequested());
}
