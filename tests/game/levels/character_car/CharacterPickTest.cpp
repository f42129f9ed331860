#include <gtest/gtest.h>

#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "tests/game/levels/character_car/CharacterCarSceneWorld.h"

namespace {

using namespace GameplayLogic::Matching::CharacterCarMatching;
using tt_test::CharacterCarSceneWorld;

// Two characters close together on a shipped level: the finger presses on the chest of the aimed
// one; the other one stands `offset` from it as the camera sees the ground (x to the right, z
// towards the camera), turned by `yaw` degrees.
struct PickCase {
    const char* name;
    int level;
    glm::vec3 offset;
    float yaw;
    bool otherIsPicked;  // the other one stands between the camera and the finger's point
};

class CharacterPickTest : public testing::TestWithParam<PickCase> {};

// Standing still where the test puts them: no walk, no agent steering them away.
void Freeze(CharacterBase* c, glm::vec3 at, float yaw) {
    c->GetMover()->StopMoving();
    c->GetMover()->SetEnabled(false);
    if (auto* agent = c->GetNode()->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    c->GetNode()->SetPosition(at);
    c->GetNode()->SetEulerAngles({0.f, yaw, 0.f});
}

TEST_P(CharacterPickTest, APressPicksTheCharacterUnderTheFinger) {
    const PickCase& p = GetParam();
    CharacterCarSceneWorld w(p.level);
    w.Start();
    std::vector<CharacterBase*> all = w.Characters();
    ASSERT_GE(all.size(), 2u);
    // Everyone else walks off to the side, so only the two of the case are near the finger.
    for (std::size_t i = 2; i < all.size(); ++i) Freeze(all[i], {-6.f + static_cast<float>(i), 0.f, -9.f}, 0.f);
    CharacterBase* aimed = all[0];
    CharacterBase* other = all[1];
    const glm::vec3 at{2.5f, 0.f, -5.5f};
    Freeze(aimed, at, 90.f);
    const glm::vec3 eye = engine::Camera::Main()->GetNode()->Position();
    const glm::vec3 towards = glm::normalize(glm::vec3(eye.x - at.x, 0.f, eye.z - at.z));
    const glm::vec3 right{towards.z, 0.f, -towards.x};
    Freeze(other, at + right * p.offset.x + glm::vec3(0.f, p.offset.y, 0.f) + towards * p.offset.z, p.yaw);
    w.runtime.RunFrames(2);

    const glm::vec2 finger = CharacterCarSceneWorld::Screen(at + glm::vec3(0.f, 0.9f, 0.f));
    w.Pointer(engine::PointerEvent::Type::Down, finger);
    const int overlay = 9;
    CharacterBase* picked = aimed->GetNode()->Layer() == overlay ? aimed : other->GetNode()->Layer() == overlay ? other : nullptr;
    w.Pointer(engine::PointerEvent::Type::Up, finger);
    ASSERT_NE(picked, nullptr) << "the press picked someone up";
    EXPECT_EQ(picked, p.otherIsPicked ? other : aimed) << (picked == aimed ? "the aimed one" : "the other one") << " was picked";
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, CharacterPickTest,
    testing::Values(PickCase{"BehindRightTurnedHalfway", 10, {0.25f, 0.1f, -0.3f}, 45.f, false},
                    PickCase{"BehindLeftTurnedHalfway", 10, {-0.25f, 0.1f, -0.3f}, -45.f, false},
                    PickCase{"BehindRightTurnedAThird", 10, {0.3f, 0.f, -0.3f}, 30.f, false},
                    PickCase{"JustBehindTurnedHalfway", 10, {0.f, 0.f, -0.45f}, 45.f, false},
                    PickCase{"DressedBehindRightTurnedHalfway", 14, {0.25f, 0.1f, -0.3f}, 45.f, false},
                    PickCase{"InFrontCoveringTheChest", 10, {0.f, 0.f, 0.6f}, 0.f, true}),
    [](const testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

}  // namespace
