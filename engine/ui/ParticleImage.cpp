/*
 * Turns the live particles of the ParticleSystem on the same node into coloured screen quads in
 * the canvas draw list. OnEnable switches the system's own billboards off and gives it a separate
 * random source. Populate then reads the particles afresh on every call and has Corners work out
 * the four screen points of each, so no particle data is kept here.
 */
#include "engine/ui/ParticleImage.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(ParticleImage)

namespace {
// A tumbling piece seen edge-on still shows a sliver, so it never blinks out.
constexpr float kThinnestTumble = 0.15f;
}  // namespace

void ParticleImage::Serialize(Archive& a) {
    Graphic::Serialize(a);
    a("m_Aspect", m_Aspect);
    a("m_Tumble", m_Tumble);
}

ParticleSystem* ParticleImage::system() { return GetNode() ? GetNode()->GetComponent<ParticleSystem>() : nullptr; }

void ParticleImage::OnEnable() {
    // The canvas draws these particles; as billboards they would float somewhere in the world.
    if (ParticleSystem* particles = system()) {
        particles->SetDrawsBillboards(false);
        // Pure show: it must not shift the game's random draws (seeded runs, replays).
        particles->UseOwnRandom(k_RandomSeed);
    }
}

void ParticleImage::Corners(const UiNodeState& state, glm::vec2 position, float size, float rotation,
                            glm::vec2 corners[4]) const {
    const float turn = glm::radians(rotation);
    float width = size * std::max(0.f, m_Aspect);
    // The spin angle also narrows the width by its cosine. With size 10 and aspect 1, a rotation
    // of 60 degrees gives a width of 5, and 90 degrees gives 1.5 instead of 0.
    if (m_Tumble) width *= std::max(kThinnestTumble, std::abs(std::cos(turn)));
    const glm::vec2 half(width * 0.5f, size * 0.5f);
    const glm::vec2 across(std::cos(turn), std::sin(turn)), up(-across.y, across.x);
    const glm::vec2 offsets[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    for (int i = 0; i < 4; ++i) corners[i] = state.ToScreen(position + across * offsets[i].x + up * offsets[i].y);
}

void ParticleImage::Populate(UiDrawList& list, const UiNodeState& state) {
    ParticleSystem* particles = system();
    if (!particles || particles->ParticleCount() == 0) return;
    // Repeated here because OnEnable does nothing when the node has no ParticleSystem yet.
    particles->SetDrawsBillboards(false);
    const glm::vec4 tint = DrawColor(state);
    const glm::vec4* clip = state.clipped ? &state.clipRect : nullptr;
    // Same corner order as Corners fills in; v runs downwards, so the bottom corners get 1.
    const glm::vec2 uvs[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
    glm::vec2 corners[4];
    for (const Particle& p : particles->Particles()) {
        const glm::vec4 color = tint * particles->ColorOf(p);
        if (color.a <= 0.f) continue;
        Corners(state, glm::vec2(p.position), particles->SizeOf(p), p.rotation, corners);
        list.AddQuad(nullptr, 0, corners, uvs, color, clip);
    }
}

}  // namespace engine::ui
