/*
 * Plays finger presses, moves and releases against the drag controller in a small physics scene
 * and checks what it calls on entities and receivers. Input is queued on the world and takes
 * effect when a frame runs, so several events can fall into one frame. The test doubles write
 * their calls into one shared log, which makes the order across objects checkable. A press picks
 * an entity, later frames feed it the point under the finger, and a release hands it to a receiver
 * or lets it go. Tap effects, sound and vibration are checked alongside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "game/input/IDraggable.h"
#include "game/input/IDraggableReceiver.h"
#include "game/input/IInteractable.h"
#include "game/input/PlayerInputHandler.h"
#include "game/input/TapEffectProvider.h"
#include "game/input/TapVFX.h"
#include "tests/game/input/InputTestWorld.h"

namespace {

using namespace SDK::InputLogic::DragAndInteract;
using tt_test::InputTestWorld;
constexpr int k_Interactable = InputTestWorld::k_InteractableLayer;
constexpr int k_Overlay = InputTestWorld::k_OverlayLayer;

// An entity as the matching framework makes them: the overlay layer while carried, back to the
// interactable layer when let go. Every call is written to the shared log as "name:call".
class TestDraggable : public engine::Behaviour, public IDraggable {
public:
    // Must be set before the first call, since write dereferences it unchecked. Entity does so,
    // and tests that add the component themselves assign it in the same statement.
    std::vector<std::string>* log = nullptr;
    std::vector<glm::vec3> positions;
    void Grab() override {
        write("grab");
        GetNode()->SetLayer(k_Overlay);
    }
    // Records the point without moving the node, so the cube and its collider stay where they were
    // created. Positions are kept out of the log because they arrive every frame and would swamp
    // the exact comparisons.
    void SetPosition(const glm::vec3& position) override { positions.push_back(position); }
    void Release(bool isTarget) override {
        write(isTarget ? "release(true)" : "release(false)");
        GetNode()->SetLayer(k_Interactable);
    }
    void write(const char* what) { log->push_back(GetNode()->Name() + ":" + what); }
};

// Can share a node with TestDraggable. Both then write under the same node name, and the log shows
// which interface was called first.
class TestInteractable : public engine::Behaviour, public IInteractable {
public:
    std::vector<std::string>* log = nullptr;
    void Interact() override { log->push_back(GetNode()->Name() + ":interact"); }
};

// A receiver that takes everything and places it, as a receiver with room does.
class TestReceiver : public engine::Behaviour, public IDraggableReceiver {
public:
    std::vector<std::string>* log = nullptr;
    void Receive(IDraggable* draggable) override {
        log->push_back(GetNode()->Name() + ":receive");
        // Releasing inside Receive puts the entity back on the interactable layer before the call
        // returns, and fixes the log order as receive, then release(true).
        draggable->Release(true);
    }
};

// The input world with the game's drag controller and two tap effects, a ground of 5 x 8 under
// the camera (top face at y = 0, x within 2.5, z within 4; the camera sees x within 3.25 and z
// within 5.7 at that height), and helpers to put entities and receivers on it.
struct DragWorld : InputTestWorld {
    std::vector<std::string> log;
    PlayerInputHandler* controller = nullptr;
    TapEffectProvider* provider = nullptr;
    std::vector<TestDraggable*> entities;

    DragWorld() {
        // Layer 0 keeps the ground from being picked by a press while the follow ray can still
        // land on it.
        Box("Ground", {0.f, -0.5f, 0.f}, {5.f, 1.f, 8.f}, 0);
        auto node = std::make_unique<engine::Node>("PlayerInputHandler");
        controller = node->AddComponent<PlayerInputHandler>();
        engine::Node* effects = node->CreateChild("TapEffectProvider");
        provider = effects->AddComponent<TapEffectProvider>();
        for (const char* name : {"Tap 1", "Tap 2"}) {
            engine::Node* tap = effects->CreateChild(name);
            // Effects start inactive, which is how a free one looks to these tests. The particle
            // system also must not start on its own, so that playing can be put down to a press.
            tap->SetActive(false);
            tap->AddComponent<TapVFX>();
            auto* burst = tap->CreateChild("Burst")->AddComponent<engine::ParticleSystem>();
            burst->PlayOnAwake = false;
        }
        // The argument true includes inactive nodes; without it both effects would be skipped, as
        // they were just switched off. References are resolved from the effects up to the
        // controller, and only then does the tree join the scene.
        for (TapVFX* tap : effects->GetComponentsInChildren<TapVFX>(true)) tap->setRefs();
        provider->setRefs();
        controller->setRefs();
        Scene().Adopt(std::move(node));
    }

    // A unit cube standing on the ground, on the interactable layer unless told otherwise.
    TestDraggable* Entity(const char* name, glm::vec3 groundPoint, int layer = k_Interactable) {
        // The box is placed by its centre, so half a unit is added to rest its bottom face on the
        // ground point.
        engine::BoxCollider* box = Box(name, groundPoint + glm::vec3(0.f, 0.5f, 0.f), glm::vec3(1.f), layer);
        auto* entity = box->GetNode()->AddComponent<TestDraggable>();
        entity->log = &log;
        entities.push_back(entity);
        return entity;
    }
    // Unlike Entity, this takes the centre of the box. Receivers sit on layer 0, so a press cannot
    // pick them.
    TestReceiver* Receiver(const char* name, glm::vec3 centre, glm::vec3 size) {
        auto* receiver = Box(name, centre, size, 0)->GetNode()->AddComponent<TestReceiver>();
        receiver->log = &log;
        return receiver;
    }
    // The screen point above the top face of a unit cube standing at `groundPoint`.
    glm::vec2 Above(glm::vec3 groundPoint) const { return ScreenOf(groundPoint + glm::vec3(0.f, 1.f, 0.f)); }
    glm::vec2 OnGround(glm::vec3 groundPoint) const { return ScreenOf(groundPoint); }
    std::vector<TapVFX*> Taps() const {
        std::vector<TapVFX*> taps;
        for (auto& h : provider->Effects()) taps.push_back(h.Get());
        return taps;
    }
    // Counts plays of the pop clip alone. With no audio data or no clip the result is 0, so
    // records without a clip are not mistaken for a pop.
    std::size_t PopSounds() const {
        const engine::AudioClip* pop = sound->Audio() ? sound->Audio()->PopSound : nullptr;
        return static_cast<std::size_t>(std::count_if(audio->PlayLog().begin(), audio->PlayLog().end(),
                                                      [&](const engine::AudioPlayRecord& r) { return pop && r.clip == pop; }));
    }
};

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- pressing -------------------------------------------------------------------------------

TEST(DragAndDropTest, APressInteractsFirstThenGrabsWithEffectSoundAndVibration) {
    DragWorld w;
    TestDraggable* crate = w.Entity("Crate", {1.f, 0.f, 2.f});
    // Sits on the same node as the draggable, so one press reaches both interfaces and their order
    // can be read from the log.
    crate->GetNode()->AddComponent<TestInteractable>()->log = &w.log;
    w.Press(w.Above({1.f, 0.f, 2.f}));
    w.Frame();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Crate:interact", "Crate:grab"}));
    EXPECT_EQ(w.controller->CurrentTarget(), crate);
    EXPECT_EQ(crate->GetNode()->Layer(), k_Overlay);
    // The tap effect plays where the press ray hit the cube's top face.
    TapVFX* tap = w.Taps()[0];
    EXPECT_TRUE(tap->IsActive());
    EXPECT_TRUE(tap->Effect()->IsPlaying());
    expectNear(tap->GetNode()->Position(), {1.f, 1.f, 2.f}, 0.01f);  // within the collision margin
    // One press takes one effect; the second must stay free.
    EXPECT_FALSE(w.Taps()[1]->IsActive());
    EXPECT_EQ(w.PopSounds(), 1u);
    ASSERT_EQ(w.platform->Vibrations().size(), 1u);
    EXPECT_EQ(w.platform->Vibrations()[0], engine::HapticType::Selection);
}

// Each case varies the layer, the interfaces present and the node that carries them. The expected
// list covers the press alone, and the loop adds the release for the case that grabs.
TEST(DragAndDropTest, OnlyTheInteractableLayerAndTheColliderOwnNodeCountAtAPress) {
    struct Case {
        const char* name;
        int layer;
        bool draggable, interactable, onParent;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"draggable on the interactable layer", k_Interactable, true, false, false, {"Thing:grab"}},
        {"draggable on the default layer", 0, true, false, false, {}},
        {"draggable on the overlay layer", k_Overlay, true, false, false, {}},
        {"interactable only", k_Interactable, false, true, false, {"Thing:interact"}},
        {"interfaces on the collider's parent", k_Interactable, true, true, true, {}},
        {"collider without interfaces", k_Interactable, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because the log, the play records and the vibrations
        // accumulate.
        DragWorld w;
        engine::Node* parent = w.Root("Parent");
        // The collider is always on "Thing". For the parent case the interfaces go one node
        // higher, which shows that the controller does not search upwards from the collider it
        // hit.
        engine::Node* owner = c.onParent ? parent : nullptr;
        engine::Node* colliderNode =
            w.Box("Thing", {0.f, 0.5f, 0.f}, glm::vec3(1.f), c.layer, c.onParent ? parent : nullptr)->GetNode();
        if (!owner) owner = colliderNode;
        if (c.draggable) owner->AddComponent<TestDraggable>()->log = &w.log;
        if (c.interactable) owner->AddComponent<TestInteractable>()->log = &w.log;
        w.Press(w.Above({0.f, 0.f, 0.f}));
        w.Frame();
        w.Release(w.Above({0.f, 0.f, 0.f}));
        w.Frame();
        if (c.expected == std::vector<std::string>{"Thing:grab"}) {
            EXPECT_EQ(w.log, (std::vector<std::string>{"Thing:grab", "Thing:release(false)"}));
        } else {
            // This branch includes the case with only an interactable: it is called, yet there is
            // no sound, vibration or effect, so those go with a grab.
            EXPECT_EQ(w.log, c.expected);
            EXPECT_EQ(w.PopSounds(), 0u);
            EXPECT_TRUE(w.platform->Vibrations().empty());
            EXPECT_FALSE(w.Taps()[0]->IsActive());
        }
    }
}

TEST(DragAndDropTest, PressAndReleaseOnEmptyGroundPlaysNothingAndCallsNothing) {
    DragWorld w;
    // The cube covers x and z from 1 to 2, well away from the pressed point at (-2, -1).
    w.Entity("Crate", {1.5f, 0.f, 1.5f});
    w.Press(w.OnGround({-2.f, 0.f, -1.f}));
    w.Frame(2);
    w.Release(w.OnGround({-2.f, 0.f, -1.f}));
    w.Frame(2);
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(w.controller->CurrentTarget(), nullptr);
    EXPECT_EQ(w.PopSounds(), 0u);
    EXPECT_TRUE(w.platform->Vibrations().empty());
    for (TapVFX* tap : w.Taps()) EXPECT_FALSE(tap->IsActive());
}

// --- carrying -------------------------------------------------------------------------------

TEST(DragAndDropTest, TheFollowRayPassesThroughTheCarriedEntityToWhatLiesBeneath) {
    DragWorld w;
    TestDraggable* crate = w.Entity("Crate", {0.f, 0.f, 0.f});
    // A step of height 2 to one side; it is not on the overlay layer, so it is a surface.
    w.Box("Step", {0.f, 1.f, -3.f}, {2.f, 2.f, 1.f}, 0);
    w.Press(w.Above({0.f, 0.f, 0.f}));
    w.Frame();
    ASSERT_EQ(w.controller->CurrentTarget(), crate);
    // Drops what the press frame recorded, so the next check sees only the frame that follows.
    crate->positions.clear();
    w.Frame();
    // Straight above the carried cube: the ray sees the ground under it, not its top face.
    ASSERT_FALSE(crate->positions.empty());
    expectNear(crate->positions.back(), {0.f, 0.f, 0.f});
    // One call per frame, with the point of that same frame.
    const std::size_t before = crate->positions.size();
    w.Move(w.OnGround({1.5f, 0.f, 1.f}));
    w.Frame();
    EXPECT_EQ(crate->positions.size(), before + 1);
    expectNear(crate->positions.back(), {1.5f, 0.f, 1.f});
    // The step is centred at y = 1 and 2 high, so its top face is at y = 2. The target must rise
    // to that height instead of staying on the ground plane.
    w.Move(w.ScreenOf({0.f, 2.f, -3.f}));
    w.Frame();
    expectNear(crate->positions.back(), {0.f, 2.f, -3.f});
    expectNear(w.controller->TargetPosition(), {0.f, 2.f, -3.f});
}

TEST(DragAndDropTest, AFollowRayThatMissesKeepsTheLastPointAndItCarriesOverToTheNextDrag) {
    DragWorld w;
    TestDraggable* crate = w.Entity("Crate", {0.f, 0.f, 0.f});
    // Before any drag the stored point is the origin.
    expectNear(w.controller->TargetPosition(), {0.f, 0.f, 0.f});
    w.Press(w.Above({0.f, 0.f, 0.f}));
    w.Frame();
    w.Move(w.OnGround({-2.f, 0.f, 1.f}));
    w.Frame();
    // Beyond the ground's edge nothing lies under the finger.
    w.Move(w.OnGround({-3.1f, 0.f, 1.f}));
    w.Frame(2);
    expectNear(crate->positions.back(), {-2.f, 0.f, 1.f});
    w.Release(w.OnGround({-3.1f, 0.f, 1.f}));
    w.Frame();
    EXPECT_EQ(w.log.back(), "Crate:release(false)");
    expectNear(w.controller->TargetPosition(), {-2.f, 0.f, 1.f});
    // The next drag starts from the stored point while its own ray misses: here the finger
    // leaves the ground within the frame of the press.
    TestDraggable* ball = w.Entity("Ball", {1.5f, 0.f, 1.5f});
    // Press and move are queued for the same frame. The press ray uses the point of the press and
    // finds the ball, while the follow ray uses the moved point and misses.
    w.Press(w.Above({1.5f, 0.f, 1.5f}));
    w.Move(w.OnGround({-3.1f, 0.f, -1.f}));
    w.Frame();
    ASSERT_EQ(w.controller->CurrentTarget(), ball);
    // The frame of the grab already sends one position, and it is the point left over from the
    // crate's drag.
    ASSERT_EQ(ball->positions.size(), 1u);
    expectNear(ball->positions[0], {-2.f, 0.f, 1.f});
}

// --- dropping -------------------------------------------------------------------------------

TEST(DragAndDropTest, ADropGoesToTheFirstReceiverThePhysicsQueryListsAndOnlyToIt) {
    DragWorld w;
    TestDraggable* crate = w.Entity("Crate", {0.f, 0.f, 0.f});
    // Two receivers stacked under the same screen point: the whole of both is crossed by the ray.
    w.Receiver("Lower", {1.5f, 0.5f, -2.f}, {1.5f, 1.f, 1.5f});
    w.Receiver("Upper", {1.5f, 2.f, -2.f}, {1.5f, 1.f, 1.5f});
    // The top face of the upper box: centre 2 plus half its height of 1 gives 2.5.
    const glm::vec2 drop = w.ScreenOf({1.5f, 2.5f, -2.f});
    std::string first;
    // The test runs the same kind of query to learn which receiver comes first, instead of
    // assuming that the nearest one does. Hits without a receiver, such as the ground, are passed
    // over.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(w.camera->ScreenPointToRay(drop), 40.f))
        if (hit.GetNode()->GetComponent<TestReceiver>()) {
            first = hit.GetNode()->Name();
            break;
        }
    ASSERT_FALSE(first.empty());
    w.Press(w.Above({0.f, 0.f, 0.f}));
    w.Frame();
    w.Move(drop);
    w.Frame();
    w.Release(drop);
    // The extra frames would reveal a late call to the second receiver or a second release.
    w.Frame(3);
    EXPECT_EQ(w.log, (std::vector<std::string>{"Crate:grab", first + ":receive", "Crate:release(true)"}));
    EXPECT_EQ(w.controller->CurrentTarget(), nullptr);
    EXPECT_EQ(crate->GetNode()->Layer(), k_Interactable);
}

TEST(DragAndDropTest, AReceiverThatKeepsTheEntityWaitingIsNeverTouchedAgainByTheController) {
    DragWorld w;
    TestDraggable* crate = w.Entity("Crate", {0.f, 0.f, 0.f});
    // This receiver does nothing at once: the entity stays on the overlay layer, its business.
    struct Holding : engine::Behaviour, IDraggableReceiver {
        IDraggable* held = nullptr;
        void Receive(IDraggable* d) override { held = d; }
    };
    engine::Node* slot = w.Box("Slot", {1.5f, 0.5f, -2.f}, {1.5f, 1.f, 1.5f}, 0)->GetNode();
    auto* holding = slot->AddComponent<Holding>();
    w.Press(w.Above({0.f, 0.f, 0.f}));
    w.Frame();
    w.Move(w.ScreenOf({1.5f, 1.f, -2.f}));
    w.Frame();
    w.Release(w.ScreenOf({1.5f, 1.f, -2.f}));
    w.Frame();
    // Counted after the drop frame. The number must stand still over the next five frames, which
    // shows that following ended with the handover.
    const std::size_t positions = crate->positions.size();
    w.Frame(5);
    EXPECT_EQ(holding->held, crate);
    EXPECT_EQ(w.controller->CurrentTarget(), nullptr);
    EXPECT_EQ(crate->positions.size(), positions);
    EXPECT_EQ(w.log, (std::vector<std::string>{"Crate:grab"}));
}

TEST(DragAndDropTest, LiftingOverNoReceiverReleasesWithFalse) {
    struct Case {
        const char* name;
        std::function<glm::vec2(DragWorld&)> where;
    };
    const Case cases[] = {
        {"over the ground", [](DragWorld& w) { return w.OnGround({-1.5f, 0.f, -2.f}); }},
        {"over its own collider only", [](DragWorld& w) { return w.Above({0.f, 0.f, 0.f}); }},
        {"over nothing at all", [](DragWorld& w) { return w.OnGround({-3.1f, 0.f, 0.f}); }},
        {"over a receiver beyond the checking distance", [](DragWorld& w) { return w.OnGround({1.5f, 0.f, 1.5f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragWorld w;
        w.Entity("Crate", {0.f, 0.f, 0.f});
        // Under the ground: about 45 units from the camera, past the 40 of the settings.
        w.Receiver("Deep", {1.5f, -35.f, 1.5f}, {2.f, 1.f, 2.f});
        w.Press(w.Above({0.f, 0.f, 0.f}));
        w.Frame();
        const glm::vec2 lift = c.where(w);
        // No move is sent first, so the drop is judged at the position that comes with the release
        // itself.
        w.Release(lift);
        w.Frame();
        EXPECT_EQ(w.log, (std::vector<std::string>{"Crate:grab", "Crate:release(false)"}));
        EXPECT_EQ(w.controller->CurrentTarget(), nullptr);
    }
}

// --- touch sequences ------------------------------------------------------------------------

TEST(DragAndDropTest, AfterEveryTouchSequenceNothingStaysCarriedOrOnTheOverlayLayer) {
    struct Case {
        const char* name;
        std::function<void(DragWorld&)> play;
        bool secondGrabbed;  // whether the entity "B" may ever have been grabbed
    };
    // Screen points over the two entities, named after them. They take the world as a parameter
    // because each case gets a new one.
    const auto a = [](DragWorld& w) { return w.Above({0.f, 0.f, 0.f}); };
    const auto b = [](DragWorld& w) { return w.Above({1.5f, 0.f, 1.5f}); };
    const Case cases[] = {
        {"press, carry, release on the ground",
         [&](DragWorld& w) {
             w.Press(a(w));
             w.Frame();
             w.Move(w.OnGround({-2.f, 0.f, 2.f}));
             w.Frame(2);
             w.Release(w.OnGround({-2.f, 0.f, 2.f}));
             w.Frame();
         },
         false},
        {"a second finger presses another entity during the carry",
         [&](DragWorld& w) {
             w.Press(a(w));
             w.Frame();
             // The 1 is the finger index. While the first finger carries A, this press on B must
             // not grab it.
             w.Press(b(w), 1);
             w.Frame(2);
             w.Release(b(w), 1);
             w.Frame();
             w.Release(a(w));
             w.Frame();
         },
         false},
        {"the first finger lifts before the second",
         [&](DragWorld& w) {
             w.Press(a(w));
             w.Frame();
             w.Press(b(w), 1);
             w.Frame();
             // The second finger is still down over B when the first lets go. That must not turn
             // into a late grab of B.
             w.Release(a(w));
             w.Frame();
             w.Release(b(w), 1);
             w.Frame();
         },
         false},
        {"release outside the input surface, over the popup",
         [&](DragWorld& w) {
             w.Press(a(w));
             w.Frame();
             w.Move(InputTestWorld::OverPopup());
             w.Frame();
             // The carry began on the input surface, so its release must reach the controller even
             // though the finger is now over the popup.
             w.Release(InputTestWorld::OverPopup());
             w.Frame();
         },
         false},
        {"press and release in one frame",
         [&](DragWorld& w) {
             w.Press(a(w));
             // Both events arrive before a frame has run. The grab must still happen and be
             // matched by a release, not be cancelled out.
             w.Release(a(w));
             w.Frame(2);
         },
         false},
        {"the platform cancels the touch",
         [&](DragWorld& w) {
             w.Press(a(w));
             w.Frame();
             // A cancelled touch must end the carry as a lift over no receiver does, with
             // release(false).
             w.Cancel(a(w));
             w.Frame();
         },
         false},
        {"two quick taps on two entities in one frame",
         [&](DragWorld& w) {
             // Four events in one frame must be handled in order: A is grabbed and released before
             // B is, so this is the one case that expects B to be grabbed.
             w.Press(a(w));
             w.Release(a(w));
             w.Press(b(w));
             w.Release(b(w));
             w.Frame(2);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragWorld w;
        TestDraggable* first = w.Entity("A", {0.f, 0.f, 0.f});
        TestDraggable* second = w.Entity("B", {1.5f, 0.f, 1.5f});
        c.play(w);
        // Two idle frames let anything still pending come through before the final state is
        // checked.
        w.Frame(2);
        EXPECT_EQ(w.controller->CurrentTarget(), nullptr);
        EXPECT_EQ(first->GetNode()->Layer(), k_Interactable);
        EXPECT_EQ(second->GetNode()->Layer(), k_Interactable);
        // Exact counts catch a doubled grab or release as well as a missing one.
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "A:grab"), 1);
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "A:release(false)"), 1);
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "B:grab"), c.secondGrabbed ? 1 : 0);
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "B:release(false)"), c.secondGrabbed ? 1 : 0);
    }
}

// --- tap effects ----------------------------------------------------------------------------

TEST(DragAndDropTest, WithEveryTapEffectBusyTheFirstRestartsAtTheNewPointAndTheOthersRunOut) {
    DragWorld w;
    engine::Time::SetTimeScale(0.25f);  // the effects' timers ignore it
    const glm::vec3 points[] = {{-1.5f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {1.5f, 0.f, 0.f}};
    for (const glm::vec3& p : points) w.Entity("Crate", p);
    // One tap takes two frames, one for the press and one for the release. The effect starts in
    // the first of them.
    auto tapOn = [&](glm::vec3 p) {
        w.Press(w.Above(p));
        w.Frame();
        w.Release(w.Above(p));
        w.Frame();
    };
    std::vector<TapVFX*> taps = w.Taps();
    tapOn(points[0]);
    w.Frame(30);  // half a second between the first and the second
    tapOn(points[1]);
    ASSERT_TRUE(taps[0]->IsActive());
    ASSERT_TRUE(taps[1]->IsActive());
    w.Frame(30);
    tapOn(points[2]);
    // The first effect has jumped from x = -1.5 to the third cube, while the second stays where it
    // was started. y = 1 is the top face of a cube.
    expectNear(taps[0]->GetNode()->Position(), {1.5f, 1.f, 0.f}, 0.01f);
    expectNear(taps[1]->GetNode()->Position(), {0.f, 1.f, 0.f}, 0.01f);
    // Frames are 1/60 s of real time. The second effect started 32 frames ago and runs out
    // 180 frames after its start, whatever the time scale.
    w.Frame(180 - 32 - 4);
    EXPECT_TRUE(taps[1]->IsActive());
    w.Frame(8);
    EXPECT_FALSE(taps[1]->IsActive());
    // The first was restarted 32 frames after the second started, with a fresh timer.
    EXPECT_TRUE(taps[0]->IsActive());
    // Another 20 frames bring the restarted effect close to its own 180. Had it kept its first
    // timer, it would have run out long before.
    w.Frame(32 - 8 - 4);
    EXPECT_TRUE(taps[0]->IsActive());
    w.Frame(10);
    EXPECT_FALSE(taps[0]->IsActive());
    // The time scale is global, so it is put back for the tests that run after this one.
    engine::Time::SetTimeScale(1.f);
}

TEST(DragAndDropTest, TapEffectsAreGatheredInHierarchyOrderAndAnEmptyProviderGivesNone) {
    DragWorld w;
    std::vector<TapVFX*> taps = w.Taps();
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]->GetNode()->Name(), "Tap 1");
    EXPECT_EQ(taps[1]->GetNode()->Name(), "Tap 2");
    EXPECT_EQ(w.controller->EffectProvider(), w.provider);
    EXPECT_EQ(w.provider->GetEffect(), taps[0]);
    // Asking for an effect does not reserve it. It counts as busy once it plays, and the provider
    // then offers the next one.
    taps[0]->Play();
    EXPECT_EQ(w.provider->GetEffect(), taps[1]);
    engine::Node* lonely = w.Root("Empty");
    auto* empty = lonely->AddComponent<TapEffectProvider>();
    empty->setRefs();
    // Capturing starts after setRefs, so the single warning counted below comes from asking an
    // empty provider for an effect.
    engine::Log::Capture log;
    EXPECT_EQ(empty->GetEffect(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
