/*
 * Checks that one component recolours and plays a small tree of particle systems. The fixture puts
 * a system on each of three nested nodes and lets setRefs gather them. ChangeColor then lightens
 * the given colour and writes it to every gathered system, and Play starts the root together with
 * its child.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "game/presentation/ColorfulParticle.h"

namespace {

using GameplayLogic::Presentation::ColorfulParticle;

// A root system with a child and an inactive grandchild, each with its own alpha.
struct ColorfulParticleTest : ::testing::Test {
    engine::Runtime runtime;
    ColorfulParticle* effect = nullptr;
    engine::ParticleSystem* systems[3] = {};

    void SetUp() override {
        engine::Node* root = runtime.GetScene().CreateNode("Puff");
        engine::Node* child = root->CreateChild("Ring");
        engine::Node* grandchild = child->CreateChild("Drops");
        grandchild->SetActive(false);
        const float alphas[3] = {1.f, 0.5f, 0.25f};
        engine::Node* nodes[3] = {root, child, grandchild};
        for (int i = 0; i < 3; ++i) {
            systems[i] = nodes[i]->AddComponent<engine::ParticleSystem>();
            // Nothing may start by itself, so that a playing system can be put down to Play.
            systems[i]->PlayOnAwake = false;
            systems[i]->StartColor = {0.3f, 0.3f, 0.3f, alphas[i]};
        }
        effect = root->AddComponent<ColorfulParticle>();
        // Called after all three systems exist, since it gathers what is in the tree at that
        // moment.
        effect->setRefs();
    }
};

TEST_F(ColorfulParticleTest, GathersEverySystemInHierarchyOrderInactiveOnesToo) {
    ASSERT_EQ(effect->ParticleSystems().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(effect->ParticleSystems()[static_cast<std::size_t>(i)].Get(), systems[i]);
    EXPECT_EQ(effect->m_Main(), systems[0]);
}

TEST_F(ColorfulParticleTest, RecoloursEverySystemKeepingItsAlpha) {
    const struct {
        glm::vec4 colour;
        float increment;
        glm::vec3 expected;
    } cases[] = {
        {{0.9f, 0.5f, 0.1f, 0.f}, 0.2f, {1.f, 0.7f, 0.3f}},   // red clamps at 1
        {{0.9f, 0.5f, 0.1f, 1.f}, 0.f, {0.9f, 0.5f, 0.1f}},   // no increment: as given
        {{0.9f, 0.5f, 0.1f, 1.f}, -0.3f, {0.9f, 0.5f, 0.1f}},  // never darkened
        {{0.f, 0.f, 0.f, 1.f}, 1.5f, {1.f, 1.f, 1.f}},
    };
    for (const auto& c : cases) {
        // In the first case 0.9 + 0.2 is cut to 1, while 0.5 and 0.1 become 0.7 and 0.3. All cases
        // use the same systems, so each call must replace the last colour, not add to it.
        effect->ChangeColor(c.colour, c.increment);
        const float alphas[3] = {1.f, 0.5f, 0.25f};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(glm::distance(glm::vec3(systems[i]->StartColor), c.expected), 0.f, 1e-5f) << c.increment;
            // The given alpha is ignored: the first case passes 0, and the systems still keep 1,
            // 0.5 and 0.25.
            EXPECT_FLOAT_EQ(systems[i]->StartColor.a, alphas[i]);
        }
    }
}

TEST_F(ColorfulParticleTest, PlayStartsTheRootWithItsChildren) {
    effect->Play();
    EXPECT_TRUE(systems[0]->IsPlaying());
    EXPECT_TRUE(systems[1]->IsPlaying());
}

}  // namespace
