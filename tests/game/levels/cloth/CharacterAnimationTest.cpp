#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/autoplay/ClothLevelPlayer.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/Dummy.h"
#include "tests/game/levels/character_car/CharacterCarSceneWorld.h"
#include "tests/game/levels/cloth/ClothTestWorld.h"

namespace {

namespace cloth = GameplayLogic::Matching::ClothMatching;
using tt_test::ClothTestWorld;

// The node at `path` stands exactly where the clip the animator plays puts it at the animator's
// time in that clip; returns the clip's value for the node's position track, if it has one.
void ExpectPoseFollowsClip(engine::Animator* animator, const std::string& path, bool looping) {
    const engine::AnimationClip* clip = animator->CurrentClip();
    ASSERT_NE(clip, nullptr) << animator->GetCurrentStateName() << " plays a clip";
    ASSERT_FALSE(animator->IsInTransition());
    const engine::Node* node = animator->GetNode()->Find(path);
    ASSERT_NE(node, nullptr) << path;
    float t = animator->NormalizedTime() * clip->Length();
    t = looping ? std::fmod(t, clip->Length()) : std::min(t, clip->Length());
    int tracks = 0;
    for (const engine::AnimationTrack& track : clip->Tracks()) {
        if (track.m_Path != path) continue;
        ++tracks;
        const glm::vec3 v = track.Sample(t);
        if (track.m_Property == engine::AnimatedProperty::Position) {
            EXPECT_NEAR(glm::distance(node->LocalPosition(), v), 0.f, 1e-3f) << path << " at " << t;
        } else if (track.m_Property == engine::AnimatedProperty::Rotation) {
            EXPECT_GT(std::abs(glm::dot(node->LocalRotation(), engine::math::EulerToQuat(v))), 0.9999f) << path << " at " << t;
        }
    }
    EXPECT_GT(tracks, 0) << "the clip moves " << path;
}

// Over `seconds` of play, the largest distance `path` gets from where it stood at the start.
float LargestMove(ClothTestWorld& w, const engine::Node* node, float seconds) {
    const glm::vec3 start = node->LocalPosition();
    const glm::quat turn = node->LocalRotation();
    float most = 0.f;
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
        w.runtime.Step();
        most = std::max({most, glm::distance(node->LocalPosition(), start),
                         1.f - std::abs(glm::dot(node->LocalRotation(), turn))});
    }
    return most;
}

TEST(CharacterAnimationTest, ADressedClothCharacterCelebratesAndDancesWithAnimatorClips) {
    ClothTestWorld w;
    auto* level = w.Load("levels/cloth/ClothLevel02.json");
    w.Show(level);
    w.Start();
    const auto& handlers = level->GetClothRandomizer()->DressingHandlers();
    for (auto* h : handlers) {
        auto* animator = h->GetNode()->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "standing, breathing";
    }
    // Swap until the first character is dressed: it jumps for joy.
    ClothTestWorld::BodyPart* from = nullptr;
    ClothTestWorld::BodyPart* onto = nullptr;
    while (level->CorrectOutfits() == 0 && app::ClothLevelPlayer::NextSwap(*level, from, onto)) ClothTestWorld::Drop(from, onto);
    ASSERT_EQ(level->CorrectOutfits(), 1);
    cloth::CharacterDressingHandler* dressed = nullptr;
    for (auto* h : handlers)
        if (h->IsCorrectOutfit()) dressed = h;
    ASSERT_NE(dressed, nullptr);
    auto* animator = dressed->GetNode()->GetComponent<engine::Animator>();
    w.runtime.RunFrames(15);
    EXPECT_EQ(animator->GetCurrentStateName(), "Win");
    ExpectPoseFollowsClip(animator, "Body", false);
    // The rest of the celebration lifts the body off the ground, then it goes back to idle.
    const float lift = LargestMove(w, animator->GetNode()->Find("Body"), 0.6f);
    EXPECT_GT(lift, 0.1f);
    w.runtime.RunFrames(60);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    // Everyone dressed: everyone dances, each on its own clip, the body moving all the while.
    while (app::ClothLevelPlayer::NextSwap(*level, from, onto)) ClothTestWorld::Drop(from, onto);
    ASSERT_EQ(w.wins, 1);
    w.runtime.RunFrames(30);
    for (auto* h : handlers) {
        auto* a = h->GetNode()->GetComponent<engine::Animator>();
        EXPECT_EQ(a->GetCurrentStateName(), "Dance");
        ExpectPoseFollowsClip(a, "Body", true);
        ExpectPoseFollowsClip(a, "Body/Hips/Spine", true);
    }
    EXPECT_GT(LargestMove(w, animator->GetNode()->Find("Body"), 0.5f), 0.05f);
}

TEST(CharacterAnimationTest, APassengerSitsWithTheSitClipInsideItsSeatFacingForward) {
    tt_test::CharacterCarSceneWorld w(10);
    w.Start();
    auto* car = w.Cars().at(0);
    auto* c = w.FreeCharacter(nullptr);
    ASSERT_NE(c, nullptr);
    w.Drag(tt_test::CharacterCarSceneWorld::Screen(c->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
           tt_test::CharacterCarSceneWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
    ASSERT_EQ(c->GetNode()->Parent(), car->Spots()[0]->GetNode());
    w.runtime.RunFrames(30);
    engine::Animator* animator = c->GetAnimator()->GetAnimator();
    EXPECT_EQ(animator->GetCurrentStateName(), "Sitting");
    ExpectPoseFollowsClip(animator, "LegL", false);
    ExpectPoseFollowsClip(animator, "Body", false);
    // Legs out in front, at the clip's end pose, and the passenger looks where the car goes.
    const glm::vec3 legs = engine::math::QuatToEuler(animator->GetNode()->Find("LegL")->LocalRotation());
    EXPECT_NEAR(std::abs(std::remainder(legs.x, 360.f)), 85.f, 10.f);
    EXPECT_GT(glm::dot(c->GetNode()->Forward(), car->GetNode()->Forward()), 0.99f);
    // Seated inside the seat: the hips are no higher than the car body's top.
    EXPECT_LT(animator->GetNode()->Find("Body")->Position().y, car->GetNode()->Position().y + 1.3f);
}

// Every shipped hat keeps its wearer's hair showing below its brim, and never comes down over
// the eyes; its drag copy is that same hat.
TEST(CharacterAnimationTest, EveryHatSitsOverTheHairAndItsDragCopyIsTheHat) {
    ClothTestWorld w;
    auto* level = w.Load("levels/cloth/ClothLevel01.json");
    w.Show(level);
    w.Start();
    cloth::CharacterDressingHandler* h = level->GetClothRandomizer()->DressingHandlers().at(0);
    cloth::ClothEntity* hat = ClothTestWorld::Slot(h, ClothTestWorld::eClothType::Hat);
    ASSERT_NE(hat, nullptr);
    const engine::Node* head = h->GetNode()->Find("Body/Hips/Spine/Neck/HeadRoot/Head");
    ASSERT_NE(head, nullptr);
    const engine::Mesh* headMesh = head->GetComponent<engine::MeshRenderer>()->SharedMesh();
    ASSERT_NE(headMesh, nullptr);
    ASSERT_GT(headMesh->SubMeshCount(), 1u);
    float eyes = -1e9f;  // top of the eyes (the head's second material)
    const engine::SubMesh& eyeMesh = headMesh->SubMeshes()[1];
    for (std::uint32_t i = eyeMesh.firstIndex; i < eyeMesh.firstIndex + eyeMesh.indexCount; ++i)
        eyes = std::max(eyes, headMesh->Vertices()[headMesh->Indices()[i]].position.y);
    const engine::MeshRenderer* hair = head->Find("HAIR")->GetComponent<engine::MeshRenderer>();
    const engine::Node* underHat = head->Find("HairUnderHat");
    ASSERT_NE(underHat, nullptr);
    auto* dummy = cloth::CharacterPool::Instance()->GetDummy();
    ASSERT_NE(dummy, nullptr);
    for (const char* colour : {"Blue", "Green", "Orange", "Pink", "Purple", "Red", "Teal", "Yellow"}) {
        const std::string file = std::string("cloth/outfits/") + colour + "Hat.json";
        SCOPED_TRACE(file);
        const auto* piece = engine::Assets::Load<cloth::ClothEntityConfig>(file);
        ASSERT_NE(piece, nullptr);
        hat->Set(piece);
        const engine::MeshRenderer* under = underHat->GetComponent<engine::MeshRenderer>();
        EXPECT_TRUE(underHat->ActiveInHierarchy()) << "hair shows under the hat";
        EXPECT_NE(under->SharedMesh(), nullptr);
        EXPECT_EQ(under->SharedMaterial(), hair->SharedMaterial()) << "in the colour of the character's hair";
        float lowest = 1e9f;
        for (const engine::MeshVertex& v : piece->Mesh->Vertices()) lowest = std::min(lowest, v.position.y);
        EXPECT_GT(lowest, eyes) << "the hat stays above the eyes";
        dummy->Show(piece);
        const engine::MeshRenderer* copy = nullptr;
        for (auto* r : dummy->GetNode()->GetComponentsInChildren<engine::MeshRenderer>(false))
            if (r->SharedMesh()) copy = r;
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->SharedMesh(), piece->Mesh) << "the drag copy is the hat itself";
        dummy->Hide();
    }
    hat->Set(nullptr);
    EXPECT_TRUE(hair->GetNode()->ActiveInHierarchy()) << "no hat: the whole hairstyle shows";
}

// Both rigs' controllers: every walk-style index of the game has a gait of its own, and every idle
// variant breathes (a scale track on the body or the spine) while standing.
TEST(CharacterAnimationTest, EveryWalkStyleHasItsOwnGaitAndEveryIdleBreathes) {
    engine::Assets::SetRoot(TT_CONTENT_DIR);
    struct Rig {
        const char* controller;
        const char* breathing;  // the bone whose scale breathes
        std::size_t idles;
    };
    for (const Rig& rig : {Rig{"animation/CharacterController.json", "Body", 3},
                           Rig{"animation/ClothCharacterController.json", "Body/Hips/Spine", 5}}) {
        SCOPED_TRACE(rig.controller);
        const auto* controller = engine::Assets::Load<engine::AnimatorController>(rig.controller);
        ASSERT_NE(controller, nullptr);
        const int idle = controller->StateIndex("Idle");
        ASSERT_GE(idle, 0);
        const engine::AnimatorState& idles = controller->States()[static_cast<std::size_t>(idle)];
        EXPECT_EQ(idles.m_IndexParameter, "IdleIndex");
        ASSERT_EQ(idles.m_Clips.size(), rig.idles);
        for (const engine::AnimationClip* clip : idles.m_Clips) {
            ASSERT_NE(clip, nullptr);
            bool breathes = false;
            for (const engine::AnimationTrack& t : clip->Tracks())
                breathes |= t.m_Path == rig.breathing && t.m_Property == engine::AnimatedProperty::Scale &&
                            t.m_Keys.size() > 2;
            EXPECT_TRUE(breathes);
        }
    }
    const auto* walker = engine::Assets::Load<engine::AnimatorController>("animation/CharacterController.json");
    const engine::AnimatorState& moving = walker->States()[static_cast<std::size_t>(walker->StateIndex("Moving"))];
    EXPECT_EQ(moving.m_IndexParameter, "MovingIndex");
    ASSERT_EQ(moving.m_Clips.size(), 12u) << "one gait per walk style the game can draw";
    std::set<const engine::AnimationClip*> gaits(moving.m_Clips.begin(), moving.m_Clips.end());
    EXPECT_EQ(gaits.size(), 12u);
    engine::Assets::SetRoot(".");
}

}  // namespace
