// The pause popup and a "No moves left!" failure drawn offscreen on the shipped content, written
// as screen-<name>-<w>x<h>.png into the folder TT_SCREENS_OUT names. Eight seconds of play drawn
// in software take half a minute, so the test runs only when screenshots are asked for; the
// behaviour itself is covered headless by WayOutTest and DeadEndTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "game/core/LevelManager.h"
#include "game/levels/car_truck/MovingCar.h"
#include "game/levels/car_truck/Truck.h"
#include "game/levels/vehicles/QueueVehicleHandler.h"
#include "game/matching/MatchingReceiverHandlerBase.h"
#include "game/ui/ButtonPause.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelFailed.h"
#include "game/ui/Popup_LevelStart.h"
#include "game/ui/Popup_Pause.h"
#include "tests/game/core/OffscreenGame.h"

namespace {

using namespace SDK::Ui;
using GameplayLogic::Matching::CarTruckMatching::MovingCar;
using GameplayLogic::Matching::CarTruckMatching::Truck;
using GameplayLogic::Matching::VehicleReceiverLogic::QueueVehicleHandler;

class WayOutRenderTest : public ::testing::TestWithParam<glm::ivec2>, protected tt_test::OffscreenGame {
protected:
    void SetUp() override {
        if (!engine::ui::Font::Letters()) GTEST_SKIP() << "no fonts";
        if (!std::getenv("TT_SCREENS_OUT")) GTEST_SKIP() << "only when writing screenshots";
        if (!OpenWindow(GetParam())) GTEST_SKIP() << "no GL context";
        engine::Prefs::SetInt("LevelSaving", 5);  // the first car-truck level: one truck at a time
        LoadMainScene();
        runtime.RunFrames(60);
    }
    // A pause popup left open has stopped time; the next test starts with it running.
    void TearDown() override { engine::Time::SetTimeScale(1.f); }
    void shot(const std::string& name) { EXPECT_TRUE(WriteWhenAsked(render->ReadPixels(), "screen-" + name)); }
    bool inside(const engine::Node* node) const {
        engine::ui::UiRect r = node->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const glm::vec2 size(GetParam());
        return r.Min().x >= 0 && r.Min().y >= 0 && r.Max().x <= size.x && r.Max().y <= size.y;
    }
    static glm::vec2 screen(const glm::vec3& world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }
    void pointer(engine::PointerEvent::Type type, glm::vec2 at) {
        platform->Inject(engine::PointerEvent{type, 0, at});
        runtime.Step();
    }
    void drop(MovingCar* car, Truck* truck) {
        ASSERT_NE(car, nullptr);
        const glm::vec2 from = screen(car->GetNode()->Position() + glm::vec3(0.f, 0.6f, 0.f));
        const glm::vec2 to = screen(truck->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f));
        pointer(engine::PointerEvent::Type::Down, from);
        for (int i = 1; i <= 8; ++i) pointer(engine::PointerEvent::Type::Move, from + (to - from) * (i / 8.f));
        pointer(engine::PointerEvent::Type::Up, to);
    }
    MovingCar* freeCar(const GameplayLogic::Matching::CarTruckMatching::CarTruckMatchingConfig* kind) {
        for (MovingCar* car : runtime.GetScene().FindAll<MovingCar>(false))
            if (car->GetNode()->Layer() == 8 && (!kind || car->Config() == kind)) return car;
        return nullptr;
    }

};

TEST_P(WayOutRenderTest, PausePopupAndANoMovesLeftFailureDrawInsideTheScreen) {
    PopupManager::Instance()->GetPopup<StartLogic::Popup_LevelStart>()->ButtonPlay()->Click();
    runtime.RunFrames(60);
    auto* button = runtime.GetScene().FindFirstActive<HUD::ButtonPause>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(inside(button->GetNode()));
    button->Button()->Click();
    runtime.RunFrames(40);
    auto* pause = PopupManager::Instance()->GetPopup<Popup_Pause>();
    ASSERT_TRUE(pause->GetNode()->ActiveInHierarchy());
    shot("pause");
    for (auto* b : {pause->ButtonResume(), pause->ButtonRestart(), pause->ButtonHome()}) EXPECT_TRUE(inside(b->GetNode()));
    pause->ButtonResume()->Click();
    runtime.RunFrames(30);

    // Two cars of one colour fill the first truck; the third of that colour on the second truck
    // leaves the other colour nowhere to go.
    auto* queue = runtime.GetScene().FindFirstActive<QueueVehicleHandler>();
    ASSERT_NE(queue, nullptr);
    auto* truck = dynamic_cast<Truck*>(queue->CurrentCar()->Receiver());
    MovingCar* first = freeCar(nullptr);
    ASSERT_NE(first, nullptr);
    const auto* colour = first->Config();
    drop(first, truck);
    drop(freeCar(colour), truck);
    runtime.RunFrames(60 * 6);
    auto* second = dynamic_cast<Truck*>(queue->CurrentCar()->Receiver());
    ASSERT_NE(second, nullptr);
    drop(freeCar(colour), second);
    runtime.RunFrames(60 + 40);
    auto* fail = PopupManager::Instance()->GetPopup<Popup_LevelFailed>();
    ASSERT_TRUE(fail->GetNode()->ActiveInHierarchy());
    ASSERT_NE(fail->Reason(), nullptr);
    EXPECT_EQ(fail->Reason()->GetText(), GameplayLogic::Matching::MatchingReceiverHandlerBase::k_NoMovesReason);
    EXPECT_TRUE(inside(fail->Reason()->GetNode()));
    shot("no-moves-left");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WayOutRenderTest, ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{1080, 1920}, glm::ivec2{1536, 2048}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
