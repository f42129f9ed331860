/*
 * Drives the input path with injected touches and checks what the input manager reports: press and
 * release, drag, joystick and two-finger pinch, after testing the screen measurement that turns
 * pixels into inches. A touch test builds a world from a JSON input section, often attaches an
 * EventLog to the manager's static events, injects pointer events and runs frames so that they are
 * handled. Results are then read from the manager's getters, the log, or both. The world is
 * declared before the log, because the log holds a pointer to the world's manager and has to
 * unsubscribe before that manager goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "tests/game/input/InputTestWorld.h"

namespace {

using SDK::InputLogic::InputHandler;
using SDK::InputLogic::InputManager;
using SDK::InputLogic::ScreenData;
using tt_test::InputTestWorld;
// Pixels per inch in the test world, so a finger moved by n * k_Inch pixels should be reported as
// a move of n inches.
constexpr float k_Inch = InputTestWorld::k_Inch;

// Records the input manager's events in the order they are raised.
struct EventLog {
    // One sequence shared by the six event kinds, which is what lets a test check their relative
    // order. The vectors below keep the payloads of each kind apart.
    std::vector<std::string> names;
    std::vector<glm::vec2> drags, deltas, downs, ups;
    std::vector<float> zooms, zoomDeltas;
    // Both flags start at the opposite of the expected value, so a handler that never runs makes
    // the check fail instead of passing by accident.
    bool downSawPressed = false, upSawPressed = true;
    // Kept in subscription order. The destructor removes by index, so a new subscription must be
    // added at the matching place in both lists.
    std::vector<engine::EventToken> tokens;

    // The handlers capture this, so the log must stay at one address while it is subscribed. The
    // down and up handlers also query input, which therefore has to outlive the log.
    explicit EventLog(InputManager* input) {
        tokens.push_back(InputManager::OnInputDown.Add([this, input](glm::vec2 p) {
            names.push_back("down");
            downs.push_back(p);
            // Read inside the handler, so it shows the manager's state at the moment of the event
            // rather than after the frame.
            downSawPressed = input->IsInputDown();
        }));
        tokens.push_back(InputManager::OnInputUp.Add([this, input](glm::vec2 p) {
            names.push_back("up");
            ups.push_back(p);
            upSawPressed = input->IsInputDown();
        }));
        tokens.push_back(InputManager::OnDrag.Add([this](glm::vec2 v) {
            names.push_back("drag");
            drags.push_back(v);
        }));
        tokens.push_back(InputManager::OnDragDelta.Add([this](glm::vec2 v) {
            names.push_back("delta");
            deltas.push_back(v);
        }));
        tokens.push_back(InputManager::OnTouchZoom.Add([this](float v) {
            names.push_back("zoom");
            zooms.push_back(v);
        }));
        tokens.push_back(InputManager::OnTouchZoomDelta.Add([this](float v) {
            names.push_back("zoomDelta");
            zoomDeltas.push_back(v);
        }));
    }
    // The events are static and outlast a single test, so a handler left behind would be called on
    // a destroyed log by the next test that raises one.
    ~EventLog() {
        InputManager::OnInputDown.Remove(tokens[0]);
        InputManager::OnInputUp.Remove(tokens[1]);
        InputManager::OnDrag.Remove(tokens[2]);
        InputManager::OnDragDelta.Remove(tokens[3]);
        InputManager::OnTouchZoom.Remove(tokens[4]);
        InputManager::OnTouchZoomDelta.Remove(tokens[5]);
    }
    int count(const char* name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
};

// Checks the axes one by one without aborting, so a miss on x does not hide one on y. The
// joystick's pixel positions are compared with a wider tolerance than the default.
void expectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// --- screen measurement ---------------------------------------------------------------------

TEST(ScreenDataTest, MeasuresTheScreenWithThePlatformDensityOrTheFallback) {
    struct Case {
        glm::ivec2 pixels;
        float platformDpi;
        float finalDpi;
        glm::vec2 inches;
        glm::vec2 centimetres;
    };
    // Inches are pixels divided by the final density, and centimetres are inches times 2.54. For
    // 1080 pixels at the fallback of 320 that gives 3.375 inches and 8.5725 cm; at a reported 480
    // it gives 2.25 inches and 5.715 cm.
    const Case cases[] = {
        {{1080, 1920}, 0.f, 320.f, {3.375f, 6.f}, {8.5725f, 15.24f}},  // no density: the fallback
        {{1080, 1920}, 480.f, 480.f, {2.25f, 4.f}, {5.715f, 10.16f}},
        {{1536, 2048}, 256.f, 256.f, {6.f, 8.f}, {15.24f, 20.32f}},
    };
    for (const Case& c : cases) {
        tt_test::CoreTestWorld w;
        w.platform->SetScreenSize(c.pixels);
        w.platform->SetDpi(c.platformDpi);
        ScreenData screen;
        screen.CalculateData(false);
        SCOPED_TRACE(c.platformDpi);
        EXPECT_FLOAT_EQ(screen.FinalDPI, c.finalDpi);
        // The original density keeps what the platform reported, so it stays 0 in the first case
        // even though the fallback was used for the sizes.
        EXPECT_FLOAT_EQ(screen.OriginalDPI(), c.platformDpi);
        expectNear(screen.OriginalRes(), glm::vec2(c.pixels));
        expectNear(screen.ScreenSizeInch(), c.inches);
        expectNear(screen.ScreenSizeCm(), c.centimetres);
        EXPECT_NEAR(screen.ScreenDiagonalSizeInches(), glm::length(c.inches), 1e-4f);
    }
}

TEST(ScreenDataTest, LogsSevenLabelledErrorLinesOnlyWhenAsked) {
    tt_test::CoreTestWorld w;
    w.platform->SetScreenSize({1080, 1920});
    ScreenData screen;
    engine::Log::Capture log;
    screen.CalculateData(false);
    EXPECT_TRUE(log.Lines().empty());
    screen.CalculateData(true);
    // An ASSERT, because the loop and the two checks after it index into the captured lines and
    // need them to exist.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 7u);
    const char* labels[] = {"Original Resolution - ", "Original DPI - ", "DPI - ", "Size Inches - ",
                            "Size Cm - ", "Scaling Vector - ", "Scaling - "};
    // rfind with position 0 can match only at the start of the text, so this is a prefix check. It
    // also fixes the order of the lines.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(log.Lines()[i].text.rfind(labels[i], 0), 0u) << log.Lines()[i].text;
    EXPECT_EQ(log.Lines()[2].text, "DPI - 320");
    EXPECT_EQ(log.Lines()[3].text, "Size Inches - (3.375, 6)");
    // A later diagonal query measures again without a word.
    log.Clear();
    w.platform->SetScreenSize({640, 480});
    // At 320 pixels per inch the new screen is 2 by 1.5 inches, so the diagonal is 2.5. A value
    // kept from the first measurement would be about 6.88, which proves that the query reads the
    // size again.
    EXPECT_FLOAT_EQ(screen.ScreenDiagonalSizeInches(), 2.5f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(InputManagerTest, CreationMeasuresTheScreenAndLogsOnlyWithLogScreenData) {
    for (bool logScreen : {false, true}) {
        tt_test::CoreTestWorld w;
        w.platform->SetScreenSize({1080, 1920});
        engine::Node* node = w.Root("InputManager");
        // The component is added to an inactive node so that LogScreenData can be set before the
        // manager starts up. Activating the node below is what triggers the measurement, inside
        // the log capture.
        node->SetActive(false);
        auto* input = node->AddComponent<InputManager>();
        input->LogScreenData = logScreen;
        engine::Log::Capture log;
        node->SetActive(true);
        ASSERT_NE(input->ScreenData(), nullptr);
        EXPECT_FLOAT_EQ(input->ScreenData()->FinalDPI, 320.f);
        // Comparing with the flag covers both directions: the line must appear when logging is on
        // and must be absent when it is off.
        EXPECT_EQ(log.Contains("Size Cm - (8.5725, 15.24)", engine::LogLevel::Error), logScreen);
    }
}

// --- press and release ----------------------------------------------------------------------

TEST(InputManagerTest, PressAndReleaseOnTheSurfaceRaiseDownAndUpWithTheReportedPositions) {
    InputTestWorld w;
    EventLog log(w.input);
    w.Press({300, 400});
    // Several frames with the finger held still give the manager the chance to raise a drag, so
    // that the exact event list below also proves that it raises none.
    w.Frame(3);
    EXPECT_TRUE(w.input->IsInputDown());
    w.Release({310, 420});
    w.Frame(3);
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "up"}));  // still: no drag events at all
    expectNear(log.downs.at(0), {300, 400});
    expectNear(log.ups.at(0), {310, 420});
    EXPECT_TRUE(log.downSawPressed);   // the press is recorded before OnInputDown
    EXPECT_FALSE(log.upSawPressed);    // and cleared before OnInputUp
    EXPECT_FALSE(w.input->IsInputDown());
}

TEST(InputManagerTest, ThePopupAboveTheSurfaceTakesItsTouchesButAReleaseThereStillReachesTheSurface) {
    InputTestWorld w;
    EventLog log(w.input);
    // First half: a touch that both starts and ends on the popup never reaches the surface, so the
    // log stays empty.
    w.Press(InputTestWorld::OverPopup());
    w.Frame();
    w.Release(InputTestWorld::OverPopup());
    w.Frame();
    EXPECT_TRUE(log.names.empty());
    // Second half: y = 600 lies below the popup, whose lower edge is at 0.75 * 1920 = 1440. The
    // surface receives this press and still gets the release after the finger has slid onto the
    // popup.
    w.Press({540, 600});
    w.Frame();
    w.Move(InputTestWorld::OverPopup());
    w.Frame();
    w.Release(InputTestWorld::OverPopup());
    w.Frame();
    EXPECT_EQ(log.count("down"), 1);
    EXPECT_EQ(log.count("up"), 1);
    expectNear(log.ups.at(0), InputTestWorld::OverPopup());
    EXPECT_FALSE(w.input->IsInputDown());
}

TEST(InputManagerTest, DisabledManagerHearsNothingAndRaisesNothing) {
    InputTestWorld w;
    EventLog log(w.input);
    // Disabled after the log has subscribed, so the empty log comes from the manager's silence and
    // not from missing listeners.
    w.input->SetEnabled(false);
    w.Press({300, 400});
    w.Frame();
    w.Release({300, 400});
    w.Frame();
    EXPECT_TRUE(log.names.empty());
    // The manager must also drop its subscription to the handler's static event, not merely ignore
    // the calls.
    EXPECT_FALSE(InputHandler::onPointerDown.HasSubscribers());
}

// --- drag -----------------------------------------------------------------------------------

TEST(InputManagerTest, DragFollowsThePointerInInchesTimesTheSensitivity) {
    struct Case {
        const char* sensitivity;
        glm::vec2 moveInches;
        glm::vec2 drag;
    };
    // Each axis is scaled on its own, sign included: a move of (2, -1) inches at sensitivity [0,
    // 3] gives (0, -3), so a factor of 0 switches that axis off.
    const Case cases[] = {
        {"[1, 1]", {1.f, 1.f}, {1.f, 1.f}},
        {"[2, 0.5]", {1.f, 1.f}, {2.f, 0.5f}},
        {"[1, 1]", {-0.5f, 0.25f}, {-0.5f, 0.25f}},
        {"[0, 3]", {2.f, -1.f}, {0.f, -3.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        InputTestWorld w(std::string(R"({"DragSensitivity": )") + c.sensitivity + "}");
        EventLog log(w.input);
        const glm::vec2 start{300, 500};
        w.Press(start);
        // Lets the press be handled at the start point first, so the drag is measured from there.
        w.Frame(2);
        w.Move(start + c.moveInches * k_Inch);
        // More than one frame, so that physics steps also run after the move and the delta has
        // time to fall back to zero.
        w.Frame(3);
        expectNear(w.input->Drag(), c.drag);
        ASSERT_FALSE(log.drags.empty());
        expectNear(log.drags.back(), c.drag);
        // The one step that saw the move reports it as the delta; the later ones none.
        ASSERT_EQ(log.deltas.size(), 1u);
        expectNear(log.deltas[0], c.drag);
        expectNear(w.input->DeltaDrag(), {0.f, 0.f});
    }
}

TEST(InputManagerTest, HeldStillAfterMovingDragFiresEveryPhysicsStepAndTheDeltaStops) {
    InputTestWorld w;
    auto* steps = w.Root("Steps")->AddComponent<tt_test::FixedStepCounter>();
    EventLog log(w.input);
    w.Press({100, 100});
    w.Frame();
    w.Move({100 + k_Inch, 100});
    w.Frame();
    // Both counters are noted after the frame with the move, so the differences below cover only
    // the time in which the pointer rests.
    const int stepsAtMove = steps->steps;
    const std::size_t dragsAtMove = log.drags.size();
    w.Frame(30);
    const int stillSteps = steps->steps - stepsAtMove;
    // Guards the equality below: with no steps at all, zero drags would match zero steps and prove
    // nothing.
    ASSERT_GT(stillSteps, 20);
    EXPECT_EQ(static_cast<int>(log.drags.size() - dragsAtMove), stillSteps);
    // The full offset is repeated each time and does not build up. The list also holds no zero
    // entry, so the press alone raised no drag.
    for (glm::vec2 d : log.drags) expectNear(d, {1.f, 0.f});
    EXPECT_EQ(log.deltas.size(), 1u);
    // Within one step the delta comes after the drag.
    auto firstDelta = std::find(log.names.begin(), log.names.end(), "delta");
    ASSERT_NE(firstDelta, log.names.end());
    // Looks at the event recorded just before the first delta, which has to be the drag of the
    // same step.
    EXPECT_EQ(*(firstDelta - 1), "drag");
}

TEST(InputManagerTest, EveryPressRestartsTheDragAndTheReleaseAndLevelStartClearIt) {
    InputTestWorld w;
    w.Press({100, 100});
    w.Frame();
    w.Move({100 + k_Inch, 100});
    w.Frame(3);
    expectNear(w.input->Drag(), {1.f, 0.f});
    // A second finger's press restarts the drag from where the pointer is now.
    w.Press({900, 900}, 1);
    w.Frame();
    expectNear(w.input->Drag(), {0.f, 0.f});
    w.Move({100 + 2 * k_Inch, 100});
    w.Frame(3);
    // Finger 0 stood at x = 420 when the second press came and is now at 740, so the drag is 320
    // pixels or 1 inch. Measured from the first press at 100 it would be 2.
    expectNear(w.input->Drag(), {1.f, 0.f});
    // Raised directly with no frame in between, so the checks below require the drag to be cleared
    // within the call itself.
    SDK::GameManager::onLevelStarted();
    expectNear(w.input->Drag(), {0.f, 0.f});
    expectNear(w.input->DeltaDrag(), {0.f, 0.f});
    w.Release({100, 100}, 1);
    w.Frame();
    // Only finger 1 was lifted, yet one release is enough to end the press for the manager. The
    // move of finger 0 that follows must therefore give no drag.
    EXPECT_FALSE(w.input->IsInputDown());
    w.Move({500, 500});
    w.Frame(3);
    expectNear(w.input->Drag(), {0.f, 0.f});  // no press, no drag
}

// --- joystick -------------------------------------------------------------------------------

std::string joystickSection(bool isStatic, bool resetDirection, bool use = true) {
    return std::string(R"({"IsUseJoystick": )") + (use ? "true" : "false") + R"(, "Joystick": {"IsStatic": )" +
           (isStatic ? "true" : "false") + R"(, "IsResetDirection": )" + (resetDirection ? "true" : "false") +
           R"(, "Radius": 0.5}})";
}

TEST(InputManagerTest, JoystickDirectionAndCentreFollowTheFingerByTheRules) {
    struct Case {
        const char* name;
        bool use, isStatic;
        glm::vec2 moveInches;
        glm::vec2 direction;
        glm::vec2 centreInches;  // from the press point
    };
    // The direction is the finger's offset from the centre divided by the radius and capped at
    // length 1: 0.25 / 0.5 = 0.5, while 1 / 0.5 is cut to 1. Beyond the radius a moving centre
    // trails the finger by one radius, so a pull of 1 inch shifts it by 0.5 and one of -2 by -1.5.
    // A static centre stays at the press point.
    const Case cases[] = {
        {"static beyond the radius", true, true, {1.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}},
        {"moving beyond the radius", true, false, {1.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}},
        {"moving diagonally beyond", true, false, {0.f, -2.f}, {0.f, -1.f}, {0.f, -1.5f}},
        {"static inside the radius", true, true, {0.25f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}},
        {"moving inside the radius", true, false, {0.f, 0.3f}, {0.f, 0.6f}, {0.f, 0.f}},
        {"switched off", false, false, {1.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestWorld w(joystickSection(c.isStatic, false, c.use));
        const glm::vec2 press{400, 600};
        w.Press(press);
        w.Frame();
        if (c.use) expectNear(w.input->JoystickPosition(), press, 1e-3f);  // placed under the finger
        w.Move(press + c.moveInches * k_Inch);
        w.Frame(3);
        expectNear(w.input->JoystickDirection(), c.direction);
        // The handle position is in units of the radius, not in pixels, so it equals the
        // direction.
        expectNear(w.input->JoystickHandleLocalPosition(), c.direction);
        // With the joystick switched off the centre is never placed and is expected to stay at the
        // origin.
        const glm::vec2 centre = c.use ? press + c.centreInches * k_Inch : glm::vec2(0.f);
        expectNear(w.input->JoystickPosition(), centre, 1e-2f);
    }
}

TEST(InputManagerTest, JoystickResetOnReleaseKeepsTheDeflectionOrRecentresUnderTheFinger) {
    const glm::vec2 press{400, 600};
    const glm::vec2 finger = press + glm::vec2(k_Inch, 0.f);
    // One inch to the right, held for three frames, then let go.
    auto pullAndRelease = [&](InputTestWorld& w) {
        w.Press(press);
        w.Frame();
        w.Move(finger);
        w.Frame(3);
        w.Release(finger);
        w.Frame();
    };
    {
        SCOPED_TRACE("keeps the deflection");
        InputTestWorld w(joystickSection(true, false));
        pullAndRelease(w);
        // The centre is placed one radius behind the finger, so the direction stays.
        expectNear(w.input->JoystickPosition(), finger - glm::vec2(0.5f * k_Inch, 0.f), 1e-2f);
        expectNear(w.input->JoystickDirection(), {1.f, 0.f});
    }
    {
        SCOPED_TRACE("recentres");
        InputTestWorld w(joystickSection(true, true));
        pullAndRelease(w);
        // The heading survives at a tiny length, 0.05 pixels off the finger.
        expectNear(w.input->JoystickPosition(), finger - glm::vec2(0.05f, 0.f), 1e-3f);
        EXPECT_GT(w.input->JoystickDirection().x, 0.f);
        // An offset of 0.05 pixels over a radius of 160 gives a length of about 0.0003, so the
        // heading can still be read while the deflection is practically zero.
        EXPECT_LT(glm::length(w.input->JoystickDirection()), 1e-3f);
        EXPECT_NEAR(w.input->JoystickDirection().y, 0.f, 1e-6f);
    }
}

TEST(InputManagerTest, LevelStartWhileADirectionIsHeldClearsTheJoystick) {
    InputTestWorld w(joystickSection(true, false));
    w.Press({400, 600});
    w.Frame();
    w.Move({400 + k_Inch, 600});
    w.Frame(3);
    // Makes sure there is a deflection to clear; otherwise the zero checks below would pass
    // without testing the level start.
    ASSERT_GT(glm::length(w.input->JoystickDirection()), 0.5f);
    SDK::GameManager::onLevelStarted();
    expectNear(w.input->JoystickDirection(), {0.f, 0.f});
    expectNear(w.input->JoystickPosition(), {0.f, 0.f});
    expectNear(w.input->JoystickHandleLocalPosition(), {0.f, 0.f});
}

// --- pinch ----------------------------------------------------------------------------------

TEST(InputManagerTest, PinchStartsAtZeroReportsZoomBeforeDeltaAndResetsWhenAFingerLifts) {
    InputTestWorld w(R"({"CalculateMultiTouch": true})");
    EventLog log(w.input);
    w.Press({200, 800}, 0);
    w.Press({200 + k_Inch, 800}, 1);
    w.Frame();
    // The first frame with two fingers only stores their distance, 1 inch, as the baseline, so
    // neither a zoom value nor an event results.
    EXPECT_FLOAT_EQ(w.input->TouchZoom(), 0.f);
    EXPECT_EQ(log.count("zoom"), 0);
    w.Move({200 + 2 * k_Inch, 800}, 1);
    w.Frame();
    EXPECT_NEAR(w.input->TouchZoom(), 1.f, 1e-4f);
    EXPECT_NEAR(w.input->TouchZoomDelta(), 1.f, 1e-4f);
    w.Move({200 + 2.5f * k_Inch, 800}, 1);
    w.Frame();
    // Zoom is the current distance minus the baseline, 2.5 - 1 = 1.5, whereas the delta is the
    // change since the previous frame, 2.5 - 2 = 0.5.
    EXPECT_NEAR(w.input->TouchZoom(), 1.5f, 1e-4f);
    EXPECT_NEAR(w.input->TouchZoomDelta(), 0.5f, 1e-4f);
    w.Frame();  // held still: no change, no event
    // Keeps the zoom events only, since the presses on the surface are logged too. Exactly two
    // pairs are expected, so the still frame has added nothing.
    std::vector<std::string> pinch;
    for (auto& n : log.names)
        if (n == "zoom" || n == "zoomDelta") pinch.push_back(n);
    EXPECT_EQ(pinch, (std::vector<std::string>{"zoom", "zoomDelta", "zoom", "zoomDelta"}));
    EXPECT_NEAR(log.zoomDeltas.at(1), 0.5f, 1e-4f);
    w.Release({200 + 2.5f * k_Inch, 800}, 1);
    w.Frame(2);
    EXPECT_FLOAT_EQ(w.input->TouchZoom(), 0.f);
    EXPECT_FLOAT_EQ(w.input->TouchZoomDelta(), 0.f);
}

TEST(InputManagerTest, APairOfFingersThatChangesResetsTheBaselineInsteadOfJumping) {
    InputTestWorld w(R"({"CalculateMultiTouch": true})");
    EventLog log(w.input);
    // On the popup the touches are the platform's only: no press report resets the lists.
    w.Press({100, 1600}, 0);
    w.Press({100 + k_Inch, 1600}, 1);
    w.Frame(2);
    // In one frame finger 0 lifts and finger 2 lands much further away: still two fingers.
    w.Release({100, 1600}, 0);
    w.Press({100 + 3 * k_Inch, 1600}, 2);
    w.Frame();
    // Finger 1 at x = 420 and finger 2 at 1060 are 2 inches apart. Against the old baseline of 1
    // inch this would show as a zoom of 1, although no finger has moved.
    EXPECT_FLOAT_EQ(w.input->TouchZoom(), 0.f);
    EXPECT_EQ(log.count("zoom"), 0);
    w.Move({100 + 4 * k_Inch, 1600}, 2);
    w.Frame();
    // Measured from the new pair's own start.
    EXPECT_NEAR(w.input->TouchZoom(), 1.f, 1e-4f);
    EXPECT_EQ(log.count("zoom"), 1);
}

TEST(InputManagerTest, PinchIsNotMeasuredWhenSwitchedOff) {
    // The default section leaves CalculateMultiTouch unset. The same finger moves give a zoom of 1
    // in the pinch test above.
    InputTestWorld w;
    EventLog log(w.input);
    w.Press({200, 800}, 0);
    w.Press({200 + k_Inch, 800}, 1);
    w.Frame();
    w.Move({200 + 2 * k_Inch, 800}, 1);
    w.Frame();
    EXPECT_FLOAT_EQ(w.input->TouchZoom(), 0.f);
    EXPECT_EQ(log.count("zoom"), 0);
}

}  // namespace
