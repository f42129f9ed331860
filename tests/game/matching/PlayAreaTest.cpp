// Nothing comes to rest where the camera does not show it: a thing carried to or beyond any edge
// of the screen (or out of the window) is let go inside the view, and whatever lies outside is
// brought back, for each level kind and for phone and tablet screens.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/core/LevelManager.h"
#include "game/matching/MatchingEntityBase.h"
#include "tests/game/core/MainSceneWorld.h"

namespace {

using GameplayLogic::Matching::MatchingEntityBase;

constexpr int k_Interactable = 8;
constexpr int k_Overlay = 9;

struct Screen {
    const char* name;
    glm::ivec2 size;
};
const Screen k_Screens[] = {{"phone9x16", {540, 960}}, {"phone9x19_5", {540, 1170}}, {"phone9x21", {540, 1260}}, {"tablet3x4", {768, 1024}}};

struct Level {
    const char* name;
    int number;
};
const Level k_Levels[] = {{"itemBox", 2}, {"carTruck", 5}, {"characterCar", 9}};

// Where the finger lets go, as a share of the screen (values beyond 0..1 are outside the window).
struct Edge {
    const char* name;
    glm::vec2 at;
};
const Edge k_Edges[] = {{"left", {0.f, 0.5f}},  {"right", {1.f, 0.45f}},       {"bottom", {0.5f, 0.f}},
                        {"top", {0.5f, 1.f}},   {"outsideLeft", {-0.3f, 0.5f}}, {"outsideBelowRight", {1.4f, -0.2f}}};

struct PlayAreaWorld : tt_test::MainSceneWorld {
    explicit PlayAreaWorld(int levelNumber, glm::ivec2 screen) : MainSceneWorld(99, true) {
        platform->SetScreenSize(screen);
        engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::ContentReport report;
        LoadMainScene(report);
        ExpectNoProblems(report);
        ListenAndSettle();
    }
    std::vector<MatchingEntityBase*> Entities() {
        std::vector<MatchingEntityBase*> out;
        for (MatchingEntityBase* e : LevelManager::Instance()->CurrentLevel()->GetNode()->GetComponentsInChildren<MatchingEntityBase>())
            if (!e->IsHidden()) out.push_back(e);
        // Entities live in the pools' holders, not under the level.
        for (const auto& root : Scene().Roots())
            for (MatchingEntityBase* e : root->GetComponentsInChildren<MatchingEntityBase>())
                if (!e->IsHidden() && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
        return out;
    }
    bool OnScreen(const glm::vec3& world) const {
        const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        const glm::vec2 size(platform->ScreenSize());
        return s.z > 0.f && s.x >= 0.f && s.y >= 0.f && s.x <= size.x && s.y <= size.y;
    }
    // A screen point where a press picks up `entity`, if there is one.
    bool PressPoint(MatchingEntityBase* entity, glm::vec2& at) const {
        for (float up : {0.f, 0.3f, 0.6f, 0.9f}) {
            at = Screen(entity->GetNode()->Position() + glm::vec3(0.f, up, 0.f));
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(engine::Camera::Main()->ScreenPointToRay(at), hit, 100.f, 1u << k_Interactable) &&
                hit.collider->GetNode() == entity->GetNode())
                return true;
        }
        return false;
    }
};

class PlayArea : public ::testing::TestWithParam<std::tuple<Level, Screen>> {};

TEST_P(PlayArea, EverythingStartsInViewAndNothingLetGoAtAnEdgeRestsOutsideIt) {
    const auto& [level, screen] = GetParam();
    PlayAreaWorld w(level.number, screen.size);
    w.Start(150);
    ASSERT_FALSE(w.Entities().empty());
    for (MatchingEntityBase* e : w.Entities())
        EXPECT_TRUE(w.OnScreen(e->GetNode()->Position())) << e->GetNode()->Name() << " starts out of view";
    const glm::vec2 size(screen.size);
    for (const Edge& edge : k_Edges) {
        SCOPED_TRACE(edge.name);
        MatchingEntityBase* picked = nullptr;
        glm::vec2 from{0.f};
        for (MatchingEntityBase* e : w.Entities())
            if (e->GetNode()->Layer() == k_Interactable && w.PressPoint(e, from)) {
                picked = e;
                break;
            }
        ASSERT_NE(picked, nullptr) << "something can be picked up";
        w.Drag(from, edge.at * size);
        w.Seconds(3.f);
        for (MatchingEntityBase* e : w.Entities()) {
            EXPECT_TRUE(w.OnScreen(e->GetNode()->Position())) << e->GetNode()->Name() << " rests out of view";
            EXPECT_NE(e->GetNode()->Layer(), k_Overlay) << e->GetNode()->Name() << " stays on the overlay layer";
        }
    }
    EXPECT_EQ(w.failed, 0);
}

INSTANTIATE_TEST_SUITE_P(LevelsAndScreens, PlayArea, ::testing::Combine(::testing::ValuesIn(k_Levels), ::testing::ValuesIn(k_Screens)),
                         [](const ::testing::TestParamInfo<std::tuple<Level, Screen>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
