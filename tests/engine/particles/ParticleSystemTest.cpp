/*
 * Runs particle systems in a Runtime and checks counts, motion, colour and repeatability against
 * worked values. Tests mostly build a system with make(), start it with Play() or fill it directly
 * with Emit(), advance by frames of 1/60 s and then read the live particles or the billboards the
 * simulator builds. A burst particle is born during a frame at age 0, so a burst from the first
 * frame is n - 1 steps old after n frames, while a particle from Emit() called between frames has
 * aged n steps. The closing test adds a renderer and a camera and checks the billboard count
 * there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSimulator.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the checks on random samples come out the same on each run.
        Random::Seed(42);
        simulator = runtime.AddSystem<ParticleSimulator>();
    }

    // A system on a new node, configured while the node is inactive, then shown.
    ParticleSystem* make(const std::function<void(ParticleSystem&)>& configure, Node* parent = nullptr) {
        Node* node = runtime.GetScene().CreateNode("Effect", parent);
        node->SetActive(false);
        auto* ps = node->AddComponent<ParticleSystem>();
        // Starting by itself and steady emission are both turned off, so a test sees just the
        // particles it asks for. The configure callback runs after these lines and may set them
        // again.
        ps->PlayOnAwake = false;
        ps->RateOverTime = 0.f;
        configure(*ps);
        node->SetActive(true);
        return ps;
    }

    // Asks the simulator for its draw list directly, so no renderer or camera is needed and no
    // culling mask applies.
    std::vector<Billboard> billboards() {
        WorldDrawList list;
        simulator->BuildWorldDrawList(list);
        return list.billboards;
    }

    Runtime runtime;
    ParticleSimulator* simulator = nullptr;
};

TEST_F(ParticleSystemTest, BurstIsGoneAfterTheLongestLifetime) {
    struct Case {
        int count, maxParticles;
        std::size_t expected;
    };
    // In the second case the cap is below the burst: 25 are asked for, 10 fit, and the other 15
    // are dropped.
    for (const Case c : {Case{25, 100, 25u}, Case{25, 10, 10u}}) {
        ParticleSystem* ps = make([&](ParticleSystem& s) {
            s.Duration = 0.2f;
            s.StartLifetime = {0.5f, 1.f};
            s.MaxParticles = c.maxParticles;
            s.Bursts = {ParticleBurst{0.f, c.count, 1, 0.1f}};
        });
        ps->Play();
        runtime.RunFrames(1);
        EXPECT_EQ(ps->ParticleCount(), c.expected);
        runtime.RunFrames(29);  // 0.48 s old: younger than the shortest lifetime
        EXPECT_EQ(ps->ParticleCount(), c.expected);
        EXPECT_FALSE(ps->IsPlaying());  // the 0.2 s cycle has ended
        // IsPlaying() follows emission while IsAlive() also counts particles that have yet to
        // expire, so the two differ here.
        EXPECT_TRUE(ps->IsAlive());
        // After 61 frames the age reaches 1.0 s, the upper end of the lifetime range, so whatever
        // lifetime was drawn has run out.
        runtime.RunFrames(31);  // 1.0 s old
        EXPECT_EQ(ps->ParticleCount(), 0u);
        EXPECT_FALSE(ps->IsAlive());
    }
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsPerSecondAndLoopingRepeatsTheCycle) {
    for (bool looping : {false, true}) {
        ParticleSystem* ps = make([&](ParticleSystem& s) {
            s.Duration = 1.f;
            s.Looping = looping;
            s.RateOverTime = 30.f;
            // The lifetime outlasts the two seconds tested, so no particle dies and the live count
            // equals the number emitted.
            s.StartLifetime = 10.f;
            s.MaxParticles = 1000;
        });
        ps->Play();
        runtime.RunFrames(60);
        // One second at 30 per second gives 30. The tolerance of one leaves room for rounding at a
        // frame's edge.
        EXPECT_NEAR(static_cast<double>(ps->ParticleCount()), 30.0, 1.0) << "looping " << looping;
        runtime.RunFrames(60);
        // Only the looping system enters a second cycle and reaches 60; the other keeps its 30.
        EXPECT_NEAR(static_cast<double>(ps->ParticleCount()), looping ? 60.0 : 30.0, 1.0) << "looping " << looping;
        EXPECT_EQ(ps->IsPlaying(), looping);
    }
}

TEST_F(ParticleSystemTest, RepeatedBurstsFireOncePerCycleTime) {
    ParticleSystem* ps = make([](ParticleSystem& s) {
        s.Duration = 1.f;
        s.Looping = true;
        s.StartLifetime = 10.f;
        s.MaxParticles = 1000;
        // The values are start time, count, cycles and interval. One pass of the system's cycle
        // gives 5 + 2 + 2 + 2 = 11.
        s.Bursts = {ParticleBurst{0.f, 5, 1, 0.1f}, ParticleBurst{0.25f, 2, 3, 0.25f}};  // 0.25, 0.5, 0.75
    });
    ps->Play();
    runtime.RunFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 5u);
    // Sixty frames complete the cycle without firing the first burst of the next one; had it fired
    // already, the count would be 16.
    runtime.RunFrames(59);
    EXPECT_EQ(ps->ParticleCount(), 11u);
    runtime.RunFrames(60);  // the second cycle repeats both bursts
    EXPECT_EQ(ps->ParticleCount(), 22u);
}

TEST_F(ParticleSystemTest, StartColourSetBeforePlayColoursTheNewParticles) {
    ParticleSystem* ps = make([](ParticleSystem& s) {
        s.StartLifetime = 5.f;
        s.Bursts = {ParticleBurst{0.f, 4, 1, 0.1f}};
    });
    const glm::vec4 red(1.f, 0.1f, 0.1f, 0.8f), blue(0.f, 0.f, 1.f, 1.f);
    ps->StartColor = red;
    ps->Play();
    runtime.RunFrames(2);
    ps->StartColor = blue;
    // Emit() adds its particles at once; no frame runs between it and the draw list.
    ps->Emit(2);
    auto drawn = billboards();
    ASSERT_EQ(drawn.size(), 6u);
    // Billboards come in birth order here: the first four are from the burst, the last two from
    // Emit().
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const glm::vec4 want = i < 4 ? red : blue;  // particles keep the colour they were born with
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(drawn[i].color[k], want[k]) << "particle " << i;
    }
}

TEST_F(ParticleSystemTest, ColourAndSizeOverLifeAtMidLife) {
    ParticleSystem* ps = make([](ParticleSystem& s) {
        // A lifetime of 1 s makes the age in seconds equal to the fraction of life that the
        // gradient and curve are keyed on.
        s.StartLifetime = 1.f;
        s.StartSize = 0.4f;
        s.StartColor = {1.f, 0.5f, 0.25f, 1.f};
        s.Bursts = {ParticleBurst{0.f, 1, 1, 0.1f}};
        s.ColorOverLifetime = ParticleGradient({{0.f, glm::vec4(1.f)}, {1.f, glm::vec4(0.f)}});
        s.SizeOverLifetime = ParticleCurve({{0.f, 1.f}, {0.5f, 0.5f}, {1.f, 2.f}});
    });
    ps->Play();
    runtime.RunFrames(1);   // born at age 0
    runtime.RunFrames(30);  // age 0.5
    auto drawn = billboards();
    ASSERT_EQ(drawn.size(), 1u);
    // The gradient stands at 0.5 in all four channels and multiplies the start colour, so 1, 0.5,
    // 0.25 and 1 become 0.5, 0.25, 0.125 and 0.5. The size works the same way: 0.4 times 0.5 is
    // 0.2.
    EXPECT_NEAR(drawn[0].color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(drawn[0].color.g, 0.25f, 1e-4f);
    EXPECT_NEAR(drawn[0].color.b, 0.125f, 1e-4f);
    EXPECT_NEAR(drawn[0].color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(drawn[0].size, 0.2f, 1e-4f);
    runtime.RunFrames(15);  // age 0.75: halfway between the last two size keys
    // Halfway between 0.5 and 2 is 1.25, which multiplies the start size of 0.4 to give 0.5.
    EXPECT_NEAR(billboards()[0].size, 0.4f * 1.25f, 1e-3f);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndClearRemovesThem) {
    ParticleSystem* ps = make([](ParticleSystem& s) {
        s.Looping = true;
        s.RateOverTime = 60.f;
        s.StartLifetime = 0.5f;
    });
    ps->Play();
    runtime.RunFrames(40);  // past one lifetime: particles are being born and dying
    // At 60 per second and 0.5 s of life about 30 are alive, well over the 10 asserted.
    const std::size_t live = ps->ParticleCount();
    ASSERT_GT(live, 10u);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    // Births have ended but the oldest particles still expire, so the count falls without reaching
    // zero.
    runtime.RunFrames(1);
    EXPECT_LT(ps->ParticleCount(), live);
    EXPECT_GT(ps->ParticleCount(), 0u);
    // 31 frames after Stop() is 0.517 s, longer than the lifetime, so even the last one born is
    // gone.
    runtime.RunFrames(30);
    EXPECT_EQ(ps->ParticleCount(), 0u);

    ps->Play();
    runtime.RunFrames(10);
    ASSERT_GT(ps->ParticleCount(), 0u);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_TRUE(ps->IsPlaying());  // clearing does not stop emission
}

TEST_F(ParticleSystemTest, ChildSystemsPlayStopAndClearWithTheRoot) {
    auto setup = [](ParticleSystem& s) {
        s.Looping = true;
        s.RateOverTime = 30.f;
        s.StartLifetime = 2.f;
    };
    ParticleSystem* root = make(setup);
    // Each system sits on a node below the previous one, so the grandchild is reached only if the
    // calls go deeper than direct children.
    ParticleSystem* child = make(setup, root->GetNode());
    ParticleSystem* grandchild = make(setup, child->GetNode());
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());
    runtime.RunFrames(30);
    EXPECT_GT(grandchild->ParticleCount(), 0u);
    root->Stop();
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_FALSE(grandchild->IsPlaying());
    // The particles live for 2 s and only 1 s has run, so the stopped root still has some.
    EXPECT_TRUE(root->IsAlive());
    root->Clear();
    EXPECT_EQ(grandchild->ParticleCount(), 0u);
    EXPECT_FALSE(root->IsAlive());

    // Passing false starts this system alone and leaves those on child nodes as they are.
    root->Play(false);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
}

// Emit() places the particles at once and no frame runs, so position and velocity are still those
// of birth and can be checked against each shape's geometry.
TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    struct Case {
        ParticleShapeType type;
        float radius, angle;
        bool edge;
    };
    const Case cases[] = {{ParticleShapeType::Point, 1.f, 0.f, false},  {ParticleShapeType::Sphere, 2.f, 0.f, false},
                          {ParticleShapeType::Sphere, 2.f, 0.f, true},   {ParticleShapeType::Cone, 0.f, 30.f, false},
                          {ParticleShapeType::Cone, 1.f, 30.f, false},   {ParticleShapeType::Circle, 1.f, 0.f, false},
                          {ParticleShapeType::Circle, 1.f, 0.f, true}};
    for (const Case& c : cases) {
        ParticleSystem* ps = make([&](ParticleSystem& s) {
            // The cap leaves room for all 300 particles emitted below.
            s.MaxParticles = 300;
            s.Shape.Type = c.type;
            s.Shape.Radius = c.radius;
            s.Shape.Angle = c.angle;
            s.Shape.EmitFromEdge = c.edge;
        });
        ps->Emit(300);
        ASSERT_EQ(ps->ParticleCount(), 300u);
        float farthest = 0.f;
        for (const Particle& p : ps->Particles()) {
            const glm::vec3 dir = p.velocity;  // start speed 1: the velocity is the direction
            ASSERT_NEAR(glm::length(dir), 1.f, 1e-4f);
            const float r = glm::length(p.position);
            farthest = std::max(farthest, r);
            switch (c.type) {
            case ParticleShapeType::Point:
                ASSERT_EQ(p.position, glm::vec3(0.f));
                break;
            case ParticleShapeType::Sphere:
                ASSERT_LE(r, c.radius + 1e-4f);
                if (c.edge) {
                    ASSERT_NEAR(r, c.radius, 1e-4f);
                }
                ASSERT_GT(glm::dot(dir, p.position), 0.f);  // outwards
                break;
            case ParticleShapeType::Cone:
                // The cone starts from a disc in the XY plane and opens along +Z. With radius 0
                // the disc shrinks to a single point.
                ASSERT_NEAR(p.position.z, 0.f, 1e-6f);
                ASSERT_LE(glm::length(glm::vec2(p.position)), c.radius + 1e-4f);
                // The direction has length 1, so its z is the cosine of the angle to the axis: at
                // least cos 30, about 0.866.
                ASSERT_GE(dir.z, std::cos(glm::radians(c.angle)) - 1e-4f);  // within the cone
                break;
            case ParticleShapeType::Circle:
                // The circle lies in the XZ plane, and its particles also move within that plane.
                ASSERT_NEAR(p.position.y, 0.f, 1e-6f);
                ASSERT_NEAR(dir.y, 0.f, 1e-6f);
                ASSERT_LE(r, c.radius + 1e-4f);
                if (c.edge) {
                    ASSERT_NEAR(r, c.radius, 1e-4f);
                }
                break;
            }
        }
        // Filled shapes really use their extent.
        if (c.type != ParticleShapeType::Point && c.radius > 0.f) {
            // The upper bounds alone would also pass if the particles bunched up in the middle.
            // Here the farthest of 300 must lie beyond 80% of the radius, which is 1.6 for the
            // sphere of radius 2.
            EXPECT_GT(farthest, 0.8f * c.radius);
        }
        // Hiding the node drops its particles before the next case starts.
        ps->GetNode()->SetActive(false);
    }
}

TEST_F(ParticleSystemTest, ARotatedShapeFiresAlongItsTurnedAxis) {
    // Rotations are in degrees and turn about X before Y. For {-75, 90, 0} the X turn lifts +Z to
    // (0, 0.966, 0.259), then the Y turn carries the z part over to x, giving (0.259, 0.966, 0).
    struct Case {
        glm::vec3 rotation;
        glm::vec3 axis;  // where the cone's +Z ends up
    } cases[] = {{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}},
                 {{-90.f, 0.f, 0.f}, {0.f, 1.f, 0.f}},
                 {{90.f, 0.f, 0.f}, {0.f, -1.f, 0.f}},
                 {{-75.f, 90.f, 0.f}, {std::sin(glm::radians(15.f)), std::cos(glm::radians(15.f)), 0.f}},
                 {{-75.f, -90.f, 0.f}, {-std::sin(glm::radians(15.f)), std::cos(glm::radians(15.f)), 0.f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation.x << ", " << c.rotation.y);
        ParticleSystem* ps = make([&](ParticleSystem& s) {
            s.MaxParticles = 200;
            s.Shape.Type = ParticleShapeType::Cone;
            s.Shape.Radius = 2.f;
            s.Shape.Angle = 20.f;
            s.Shape.Rotation = c.rotation;
        });
        ps->Emit(200);
        float widest = 0.f;
        for (const Particle& p : ps->Particles()) {
            // With a velocity of length 1 the dot product is the cosine of the angle to the axis,
            // so it must be at least cos 20, about 0.940.
            ASSERT_GE(glm::dot(p.velocity, c.axis), std::cos(glm::radians(20.f)) - 1e-4f);
            ASSERT_NEAR(glm::dot(p.position, c.axis), 0.f, 1e-4f) << "the disc turns with the axis";
            widest = std::max(widest, glm::length(p.position));
        }
        EXPECT_GT(widest, 1.6f);
        ps->GetNode()->SetActive(false);
    }
}

TEST_F(ParticleSystemTest, DragSlowsSpinTurnsAndEachParticleTakesOneOfTheColourChoices) {
    const std::vector<glm::vec4> choices = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
    ParticleSystem* ps = make([&](ParticleSystem& s) {
        s.MaxParticles = 120;
        s.StartSpeed = 10.f;
        s.StartLifetime = 5.f;
        s.StartRotation = 30.f;
        s.StartSpin = 90.f;
        s.Drag = 2.f;
        s.StartColorChoices = choices;
    });
    ps->Emit(120);
    runtime.RunFrames(60);
    std::vector<int> seen(choices.size(), 0);
    for (const Particle& p : ps->Particles()) {
        // e^-2 of the speed is left after a second; the path is the speed's integral, (1 - e^-2) / 2 of 10.
        EXPECT_NEAR(glm::length(p.velocity), 10.f * std::exp(-2.f), 0.01f);
        // Looser than the speed check, because the position is summed up in steps; the expected
        // path is about 4.32.
        EXPECT_NEAR(glm::length(p.position), 10.f * (1.f - std::exp(-2.f)) / 2.f, 0.15f);
        EXPECT_NEAR(p.rotation, 30.f + 90.f, 1e-3f);
        // An exact match, since a particle takes one listed colour without blending it with
        // another.
        const auto it = std::find(choices.begin(), choices.end(), p.color);
        ASSERT_NE(it, choices.end());
        ++seen[static_cast<std::size_t>(it - choices.begin())];
    }
    // An even draw gives each colour about 40 of the 120, so 20 leaves wide room for chance.
    for (int count : seen) EXPECT_GT(count, 20) << "every choice is drawn";
}

TEST_F(ParticleSystemTest, GravityPullsDownAndTimeScaleFreezes) {
    ParticleSystem* ps = make([](ParticleSystem& s) {
        s.StartSpeed = 0.f;
        s.StartLifetime = 5.f;
        s.GravityModifier = 1.f;
        s.SimulationSpace = ParticleSimulationSpace::World;
    });
    ps->Emit(1);
    runtime.RunFrames(60);
    const float y = ps->Particles()[0].position.y;
    // Free fall for 1 s is 4.905 down. Summing it in steps of 1/60 s can be off by about 0.08,
    // which the tolerance covers.
    EXPECT_NEAR(y, -0.5f * 9.81f, 0.2f);
    Time::SetTimeScale(0.f);
    runtime.RunFrames(30);
    EXPECT_FLOAT_EQ(ps->Particles()[0].position.y, y);
    EXPECT_NEAR(ps->Particles()[0].age, 1.f, 1e-4f);
    // The time scale is set through a static call and not on this fixture's runtime, so it is put
    // back to keep later tests from standing still.
    Time::SetTimeScale(1.f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheNodeWorldParticlesStay) {
    auto still = [](ParticleSimulationSpace space) {
        // The space is captured by value, because this inner lambda is called after still() has
        // returned.
        return [space](ParticleSystem& s) {
            s.StartSpeed = 0.f;
            s.StartLifetime = 5.f;
            s.SimulationSpace = space;
        };
    };
    ParticleSystem* local = make(still(ParticleSimulationSpace::Local));
    ParticleSystem* world = make(still(ParticleSimulationSpace::World));
    local->Emit(1);
    world->Emit(1);
    // Both nodes move after the births. Local particles are held relative to the node and so move
    // with it, while world particles keep their birthplace.
    local->GetNode()->SetPosition({3.f, 0.f, 0.f});
    world->GetNode()->SetPosition({3.f, 0.f, 0.f});
    runtime.RunFrames(1);
    EXPECT_EQ(local->WorldPositionOf(local->Particles()[0]), glm::vec3(3.f, 0.f, 0.f));
    EXPECT_EQ(world->WorldPositionOf(world->Particles()[0]), glm::vec3(0.f));
    world->Emit(1);  // born at the node's new place
    EXPECT_EQ(world->WorldPositionOf(world->Particles()[1]), glm::vec3(3.f, 0.f, 0.f));
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndHidingTheNode) {
    // make() is not used, since it turns PlayOnAwake off and this test relies on the default.
    Node* node = runtime.GetScene().CreateNode("Puff");
    node->SetActive(false);
    auto* ps = node->AddComponent<ParticleSystem>();
    ps->RateOverTime = 0.f;
    ps->Bursts = {ParticleBurst{0.f, 8, 1, 0.1f}};
    ps->StartLifetime = 3.f;
    node->SetLayer(5);
    node->SetActive(true);  // plays on awake
    EXPECT_TRUE(ps->IsPlaying());
    runtime.RunFrames(1);
    auto drawn = billboards();
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_EQ(drawn[0].layer, 5);
    node->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_TRUE(billboards().empty());
    // Hiding cleared the particles, and showing the node starts again from time 0, so the burst
    // fires once more and gives 8, not 16.
    node->SetActive(true);
    runtime.RunFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 8u);  // a fresh cycle
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto run = [this](std::uint64_t seed) {
        // Reseeding puts the generator back to the same state, whatever earlier runs drew from it.
        Random::Seed(seed);
        ParticleSystem* ps = make([](ParticleSystem& s) {
            s.Looping = true;
            s.RateOverTime = 40.f;
            s.StartLifetime = {0.5f, 2.f};
            s.StartSpeed = {1.f, 3.f};
            s.StartSize = {0.1f, 0.3f};
            s.Shape.Type = ParticleShapeType::Sphere;
        });
        ps->Play();
        runtime.RunFrames(45);
        std::vector<float> out;
        for (const Particle& p : ps->Particles()) out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.size, p.lifetime});
        // The system loops, so it is switched off before the next run; otherwise it would go on
        // emitting and take numbers from the same generator.
        ps->GetNode()->SetActive(false);
        return out;
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    // The floats are compared exactly: the same seed must lead to the same draws in the same
    // order.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {

// The simulator finds the renderer by itself: a camera that sees the layer gets the billboards.
TEST(ParticleRendering, LiveParticlesReachTheRenderersFrame) {
    Runtime runtime;
    auto* platform = runtime.AddSystem<HeadlessPlatform>();
    auto* renderer = runtime.AddSystem<RenderSystem>(platform);
    Node* cameraNode = runtime.GetScene().CreateNode("Camera");
    cameraNode->SetPosition({0.f, 0.f, -10.f});
    auto* camera = cameraNode->AddComponent<Camera>();
    // The mask has one bit per layer, so 1 << 3 lets just layer 3 through.
    camera->m_CullingMask = 1u << 3;

    Node* effect = runtime.GetScene().CreateNode("Effect");
    effect->SetActive(false);
    effect->SetLayer(3);
    auto* ps = effect->AddComponent<ParticleSystem>();
    ps->RateOverTime = 0.f;
    ps->StartSpeed = 0.f;
    ps->Bursts = {ParticleBurst{0.f, 6, 1, 0.1f}};
    effect->SetActive(true);
    runtime.RunFrames(1);
    renderer->BuildFrame();
    EXPECT_EQ(renderer->Stats().billboards, 6);

    effect->SetLayer(4);  // a layer the camera does not draw
    // No frame runs in between, so the six particles are still alive; the changed layer alone
    // takes them out of the count.
    renderer->BuildFrame();
    EXPECT_EQ(renderer->Stats().billboards, 0);
}

}  // namespace
