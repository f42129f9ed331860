#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/input/JoystickUI.h"
#include "tests/game/input/InputTestWorld.h"

namespace {

using SDK::InputLogic::JoystickUI;
using tt_test::InputTestWorld;
constexpr float k_Inch = InputTestWorld::k_Inch;

// The joystick picture as the main scene has it: a full-screen node with the ring "Outline"
// (hidden, anchored at the bottom-left corner) and the knob "Handle" inside the ring. The canvas
// reference is half the screen, so one canvas unit is two pixels.
struct JoystickWorld : InputTestWorld {
    JoystickUI* joystick = nullptr;
    engine::ui::RectTransform* ring = nullptr;
    engine::ui::RectTransform* knob = nullptr;

    explicit JoystickWorld(bool use, bool show) : InputTestWorld(section(use, show)) {
        scaler->SetReferenceResolution({540.f, 960.f});
        engine::Node* node = canvasNode->CreateChild("Joystick");
        node->SetActive(false);
        node->AddComponent<engine::ui::RectTransform>()->Stretch();
        joystick = node->AddComponent<JoystickUI>();
        engine::Node* outline = node->CreateChild("Outline");
        ring = outline->AddComponent<engine::ui::RectTransform>();
        ring->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        outline->AddComponent<engine::ui::Image>()->SetRaycastTarget(false);
        outline->SetActive(false);
        engine::Node* handle = outline->CreateChild("Handle");
        knob = handle->AddComponent<engine::ui::RectTransform>();
        handle->AddComponent<engine::ui::Image>()->SetRaycastTarget(false);
        joystick->setRefs();
        node->SetActive(true);
    }
    static std::string section(bool use, bool show) {
        return std::string(R"({"IsUseJoystick": )") + (use ? "true" : "false") + R"(, "Joystick": {"IsShowVisuals": )" +
               (show ? "true" : "false") + R"(, "Radius": 0.5, "HandleRadiusMultiplier": 0.25}})";
    }
    bool RingShown() const { return ring->GetNode()->ActiveInHierarchy(); }
};

TEST(JoystickUITest, TheRingShowsOnlyWhileTheFingerIsDownAndSitsUnderTheJoystickCentre) {
    JoystickWorld w(true, true);
    ASSERT_EQ(w.joystick->JoystickOutline()->GetNode(), w.ring->GetNode());
    ASSERT_EQ(w.joystick->JoystickHandle()->GetNode(), w.knob->GetNode());
    EXPECT_TRUE(w.joystick->GetNode()->ActiveInHierarchy());
    EXPECT_FALSE(w.RingShown());
    const glm::vec2 press{400.f, 600.f};
    w.Press(press);
    w.Frame();
    EXPECT_TRUE(w.RingShown());
    w.Move(press + glm::vec2(k_Inch, 0.f));
    w.Frame(3);
    // The centre was dragged to one radius (half an inch) behind the finger.
    const glm::vec2 centre = w.input->JoystickPosition();
    EXPECT_NEAR(centre.x, press.x + 0.5f * k_Inch, 1e-2f);
    EXPECT_NEAR(w.ring->AnchoredPosition().x, centre.x / 2.f, 1e-2f);
    // On screen the ring is centred there and spans twice the radius: one inch.
    const engine::ui::UiRect onScreen = w.ring->ScreenRect();
    EXPECT_NEAR(onScreen.x + onScreen.width * 0.5f, centre.x, 0.5f);
    EXPECT_NEAR(onScreen.y + onScreen.height * 0.5f, centre.y, 0.5f);
    EXPECT_NEAR(onScreen.width, k_Inch, 0.5f);
    // The knob sits at the deflection, a quarter of the ring's size, at its edge.
    EXPECT_NEAR(w.knob->SizeDelta().x, w.ring->SizeDelta().x * 0.25f, 1e-3f);
    EXPECT_NEAR(w.knob->AnchoredPosition().x, w.ring->SizeDelta().y * 0.5f, 1e-2f);
    EXPECT_NEAR(w.knob->AnchoredPosition().y, 0.f, 1e-3f);
    w.Release(press + glm::vec2(k_Inch, 0.f));
    w.Frame();
    EXPECT_FALSE(w.RingShown());
}

TEST(JoystickUITest, AChangedMatchFactorResizesTheRingAndItStillSpansTwiceTheRadius) {
    JoystickWorld w(true, true);
    EXPECT_FLOAT_EQ(w.ring->SizeDelta().x, 540.f);  // the reference width at match 0
    w.scaler->SetMatchWidthOrHeight(1.f);
    w.Press({500.f, 900.f});
    w.Frame(2);
    EXPECT_FLOAT_EQ(w.ring->SizeDelta().x, 960.f);
    EXPECT_FLOAT_EQ(w.knob->SizeDelta().x, 240.f);
    EXPECT_NEAR(w.ring->ScreenRect().width, k_Inch, 0.5f);
}

TEST(JoystickUITest, WithoutTheJoystickOrItsVisualsThePictureSwitchesItselfOff) {
    for (auto [use, show] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        SCOPED_TRACE(std::to_string(use) + std::to_string(show));
        JoystickWorld w(use, show);
        EXPECT_FALSE(w.joystick->GetNode()->ActiveSelf());
        w.Press({400.f, 600.f});
        w.Frame();
        EXPECT_FALSE(w.RingShown());
        EXPECT_FALSE(w.ring->GetNode()->ActiveSelf());
    }
}

}  // namespace
