/*
 * Checks that a particle system on a canvas node is drawn as UI quads instead of world billboards.
 * A shared fixture sets up a system that emits only on request; each test emits a known number of
 * particles and compares the draw list with the simulated particles or with a table of sizes.
 * Nothing advances time, so particles are seen just as they were emitted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "UiTestScene.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSimulator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/WorldDrawList.h"
#include "engine/ui/ParticleImage.h"
#include "engine/ui/UiCanvasSystem.h"

namespace {

using engine::ParticleSystem;
using engine::ui::ParticleImage;

// Still particles drawn by the canvas of a 1080x1920 screen (one canvas unit a pixel), from a
// node centred at (300, 500).
struct CanvasParticles {
    // Must stay the first member: the simulator's initialiser below uses scene.runtime, and
    // members are initialised in declaration order.
    tt_test::UiTestScene scene;
    engine::ParticleSimulator* simulator = scene.runtime.AddSystem<engine::ParticleSimulator>();
    engine::Node* node = nullptr;
    ParticleSystem* system = nullptr;
    ParticleImage* image = nullptr;

    CanvasParticles() {
        engine::Random::Seed(7);
        node = scene.Rect("Confetti", scene.canvasNode, {300.f, 500.f}, {10.f, 10.f}, false);
        // The components are set up while the node is inactive, so PlayOnAwake is already false
        // when the node is activated at the end.
        node->SetActive(false);
        system = node->AddComponent<ParticleSystem>();
        system->PlayOnAwake = false;
        // With no rate and no play on awake, the particle count comes from Emit alone, which lets
        // the tests expect exact vertex counts.
        system->RateOverTime = 0.f;
        system->StartSpeed = 0.f;
        system->StartLifetime = 10.f;
        system->StartSize = 40.f;
        system->MaxParticles = 500;
        // Both choices are opaque primaries, so any blending between them would show as a third
        // colour.
        system->StartColorChoices = {{1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
        image = node->AddComponent<ParticleImage>();
        image->SetColor({1.f, 1.f, 1.f, 0.5f});
        node->SetActive(true);
    }

    // Builds a fresh list straight from the canvas without running a frame, so the particles do
    // not age between calls.
    engine::UiDrawList draw() {
        engine::UiDrawList list;
        engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
        return list;
    }
    std::size_t worldBillboards() {
        engine::WorldDrawList list;
        simulator->BuildWorldDrawList(list);
        return list.billboards.size();
    }
};

// The mean of a quad's four corners, which is its middle however it is turned. It relies on four
// consecutive vertices per quad.
glm::vec2 centre(const engine::UiDrawList& list, std::size_t quad) {
    glm::vec2 sum(0.f);
    for (std::size_t i = 0; i < 4; ++i) sum += list.vertices[quad * 4 + i].position;
    return sum / 4.f;
}

TEST(UiParticleImage, EachParticleIsOnePieceAtItsPlaceInTheCanvasAndNoneIsAWorldBillboard) {
    CanvasParticles c;
    EXPECT_TRUE(c.draw().vertices.empty()) << "no particle, nothing drawn";
    c.system->Shape.Type = engine::ParticleShapeType::Sphere;
    c.system->Shape.Radius = 200.f;
    c.system->Emit(50);
    engine::UiDrawList list = c.draw();
    ASSERT_EQ(list.vertices.size(), 50u * 4u);
    ASSERT_EQ(list.commands.size(), 1u) << "plain pieces join one draw call";
    std::set<std::tuple<float, float, float>> colours;
    // Quad i is matched with particle i, so the drawing order must follow the order of
    // Particles().
    for (std::size_t i = 0; i < 50; ++i) {
        const engine::Particle& p = c.system->Particles()[i];
        // UI units: x right, y up from the node's pivot; the depth is dropped.
        const glm::vec2 expected = glm::vec2(300.f, 500.f) + glm::vec2(p.position);
        EXPECT_NEAR(centre(list, i).x, expected.x, 1e-2f);
        EXPECT_NEAR(centre(list, i).y, expected.y, 1e-2f);
        const glm::vec4 colour = list.vertices[i * 4].color;
        EXPECT_FLOAT_EQ(colour.a, 0.5f) << "the picture's own colour tints the particle's";
        colours.insert({colour.r, colour.g, colour.b});
    }
    // The exact set demands that both colours turn up among the 50 particles and that no other
    // does.
    EXPECT_EQ(colours, (std::set<std::tuple<float, float, float>>{{1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}}));
    EXPECT_EQ(c.worldBillboards(), 0u);
    // The point is the middle of the node itself, so the image must let pointers through even
    // there.
    EXPECT_FALSE(c.image->HitTest({300.f, 500.f}, {}));
}

TEST(UiParticleImage, ItsParticlesNeverShiftTheGamesRandomDraws) {
    CanvasParticles c;
    c.system->Shape.Type = engine::ParticleShapeType::Sphere;
    c.system->StartSpeed = {1.f, 5.f};
    // The same seed is used twice, first to learn the next draw and then with an emission in
    // between. If Emit took a number from the shared generator, the second draw would come out
    // different; the wide range makes a chance match very unlikely.
    engine::Random::Seed(99);
    const int expected = engine::Random::Range(0, 1 << 30);
    engine::Random::Seed(99);
    c.system->Emit(40);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), expected);
    // Still random among themselves.
    EXPECT_NE(c.system->Particles()[0].position, c.system->Particles()[1].position);
}

// The start size of 40 is the height, and the width is 40 * aspect. Tumbling also multiplies the
// width by the cosine of the rotation: at aspect 0.5 and 60 degrees, 20 * 0.5 = 10. At 90 degrees
// the cosine would leave nothing, so a minimum width of 3 is expected.
TEST(UiParticleImage, APieceIsAspectTimesAsWideAsTallTurnedByItsRotationAndThinnedByTumbling) {
    struct Case {
        float aspect;
        bool tumble;
        float rotation;
        float width, height;  // along the piece's own turned axes
    } cases[] = {
        {1.f, false, 0.f, 40.f, 40.f},
        {0.5f, false, 0.f, 20.f, 40.f},
        {0.5f, false, 90.f, 20.f, 40.f},
        {0.5f, true, 0.f, 20.f, 40.f},
        {0.5f, true, 60.f, 10.f, 40.f},
        {0.5f, true, 90.f, 3.f, 40.f},  // edge-on still shows a sliver
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "aspect " << k.aspect << " tumble " << k.tumble << " rotation " << k.rotation);
        // A new fixture for each case keeps the list at one quad; a particle from an earlier case
        // would add four more vertices.
        CanvasParticles c;
        c.image->SetAspect(k.aspect);
        c.image->SetTumble(k.tumble);
        c.system->StartRotation = k.rotation;
        c.system->Emit(1);
        engine::UiDrawList list = c.draw();
        ASSERT_EQ(list.vertices.size(), 4u);
        const glm::vec2 bottomLeft = list.vertices[0].position, bottomRight = list.vertices[1].position,
                        topRight = list.vertices[2].position;
        // Edge lengths are measured between corners, so the turn does not affect them.
        EXPECT_NEAR(glm::length(bottomRight - bottomLeft), k.width, 1e-3f);
        EXPECT_NEAR(glm::length(topRight - bottomRight), k.height, 1e-3f);
        const glm::vec2 across = glm::normalize(bottomRight - bottomLeft);
        // The bottom edge gives the piece's direction, so tumbling cases must still turn in the
        // plane as well as get thinner.
        EXPECT_NEAR(std::atan2(across.y, across.x), glm::radians(k.rotation), 1e-4f);
    }
}

}  // namespace
