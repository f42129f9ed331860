/*
 * Emits, moves and retires particles on the CPU, then turns the live ones into billboards.
 * Enabling a system registers it with the simulator. Each Simulate call first ages and moves the
 * particles already alive, then walks the emission clock through delay and cycles. That clock
 * hands time spans to emitSpan, which turns rate and bursts into Emit counts, and emitOne fills in
 * each particle. Play resets the clock but leaves the live particles alone.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSimulator.h"

namespace engine {

TT_REGISTER_COMPONENT(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;
// Must stay above zero: the cycle loop in Simulate advances by at most one duration per pass, so a
// zero Duration would never use up the frame's time.
constexpr float kMinDuration = 0.01f;
// Accepts Min and Max in either order. A fixed range takes no random number, so making it variable
// shifts the sequence for everything drawn after it.
float draw(const ParticleRange& r) { return r.Min == r.Max ? r.Min : Random::Range(std::min(r.Min, r.Max), std::max(r.Min, r.Max)); }
}  // namespace

ParticleSystem::ParticleSystem() { ParticleSimulator::Obtain(); }

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
    if (!withChildren || !GetNode()) return {this};
    // This system first, then every system below it, inactive ones included.
    return GetNode()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : family(withChildren)) {
        s->m_emitting = true;
        s->m_time = 0.f;
        // The leftover fraction of a particle is dropped too, so a replay does not emit early. A
        // private random source is not reseeded here.
        s->m_rateCarry = 0.f;
        s->m_delayLeft = std::max(0.f, s->StartDelay);
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* s : family(withChildren)) s->m_emitting = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : family(withChildren)) s->m_particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (m_emitting || !m_particles.empty()) return true;
    if (!withChildren || !GetNode()) return false;
    for (ParticleSystem* s : GetNode()->GetComponentsInChildren<ParticleSystem>(true))
        if (s->m_emitting || !s->m_particles.empty()) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Swapping the private generator into the shared slot makes every draw below use it, the
    // shape's included. The second swap restores the game's sequence, so nothing may return
    // between the two.
    if (m_random) std::swap(*m_random, Random::Generator());
    for (int i = 0; i < count; ++i) emitOne();
    if (m_random) std::swap(*m_random, Random::Generator());
}

void ParticleSystem::UseOwnRandom(std::uint64_t seed) {
    // Only the first call has an effect; later seeds are ignored.
    if (!m_random) m_random = std::make_unique<std::mt19937_64>(seed);
}

void ParticleSystem::emitOne() {
    // At the cap the particle is dropped, not postponed. A negative MaxParticles counts as zero.
    if (static_cast<int>(m_particles.size()) >= std::max(0, MaxParticles)) return;
    Particle p;
    glm::vec3 position, direction;
    Shape.Sample(position, direction);
    float speed = draw(StartSpeed);
    Node* node = GetNode();
    if (SimulationSpace == ParticleSimulationSpace::World && node) {
        p.position = node->TransformPoint(position);
        // Normalizing again makes the world speed equal the drawn StartSpeed, whatever length the
        // transformed direction has.
        p.velocity = glm::normalize(node->TransformDirection(direction)) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    // The floor keeps age / lifetime finite in ColorOf and SizeOf.
    p.lifetime = std::max(1e-3f, draw(StartLifetime));
    p.size = std::max(0.f, draw(StartSize));
    p.rotation = draw(StartRotation);
    p.spin = draw(StartSpin);
    p.color = StartColorChoices.empty() ? StartColor
                                        : StartColorChoices[static_cast<std::size_t>(Random::Range(0, static_cast<int>(StartColorChoices.size())))];
    m_particles.push_back(p);
}

void ParticleSystem::emitSpan(float from, float to) {
    // Carries the fraction between spans so that low rates still emit: at 10 per second and 0.016
    // s steps the carry grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12.
    m_rateCarry += std::max(0.f, RateOverTime) * (to - from);
    int fromRate = static_cast<int>(std::floor(m_rateCarry));
    m_rateCarry -= static_cast<float>(fromRate);
    Emit(fromRate);
    // A burst fires in the span [from, to) that contains its time.
    for (const ParticleBurst& b : Bursts) {
        // Zero or negative Cycles means practically endless repeats; the break below ends the loop
        // once a repeat lies past the span.
        int cycles = b.Cycles > 0 ? b.Cycles : 1 << 20;
        float interval = std::max(1e-3f, b.Interval);
        for (int k = 0; k < cycles; ++k) {
            float t = b.Time + static_cast<float>(k) * interval;
            if (t >= to) break;
            // With Time 0.5, Interval 0.25 and the span [0.7, 1.0), repeat 0 at 0.5 is too early,
            // repeat 1 at 0.75 fires and repeat 2 at 1.0 ends the loop.
            if (t >= from) Emit(b.Count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    glm::vec3 gravity(0.f, -kGravity * GravityModifier, 0.f);
    // Local velocities live in the node's axes, so world gravity is turned into them; otherwise a
    // tilted node would tilt the fall.
    if (SimulationSpace == ParticleSimulationSpace::Local && GetNode()) gravity = GetNode()->InverseTransformDirection(gravity);

    // Exponential decay gives the same drag over a second however it is cut into frames.
    const float kept = Drag > 0.f ? std::exp(-Drag * dt) : 1.f;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity = p.velocity * kept + gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!m_emitting) return;
    float remaining = dt;
    if (m_delayLeft > 0.f) {
        // Only the delay's share of the frame is consumed: with 0.03 s left and dt 0.1, emission
        // still gets 0.07 s.
        float used = std::min(m_delayLeft, remaining);
        m_delayLeft -= used;
        remaining -= used;
    }
    const float duration = std::max(kMinDuration, Duration);
    while (remaining > 0.f && m_emitting) {
        // Stops each span at the cycle's end. With Duration 1, time 0.9 and dt 0.3, a looping
        // system emits for [0.9, 1.0) and then [0, 0.2), so bursts near the start fire again.
        float step = std::min(remaining, duration - m_time);
        emitSpan(m_time, m_time + step);
        m_time += step;
        remaining -= step;
        // The tolerance absorbs rounding that would leave a tiny sliver of the cycle over.
        if (m_time >= duration - 1e-6f) {
            if (Looping) m_time = 0.f;
            else m_emitting = false;
        }
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return p.color * ColorOverLifetime.Evaluate(std::clamp(p.age / p.lifetime, 0.f, 1.f));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * std::max(0.f, SizeOverLifetime.Evaluate(std::clamp(p.age / p.lifetime, 0.f, 1.f)));
}

glm::vec3 ParticleSystem::WorldPositionOf(const Particle& p) const {
    if (SimulationSpace == ParticleSimulationSpace::Local && GetNode()) return GetNode()->TransformPoint(p.position);
    return p.position;
}

void ParticleSystem::AppendBillboards(WorldDrawList& list) const {
    if (!m_billboards) return;
    const int layer = GetNode() ? GetNode()->Layer() : 0;
    for (const Particle& p : m_particles) {
        Billboard b;
        b.position = WorldPositionOf(p);
        b.size = SizeOf(p);
        b.rotation = p.rotation;
        b.color = ColorOf(p);
        b.layer = layer;
        list.billboards.push_back(b);
    }
}

void ParticleSystem::Serialize(Archive& a) {
    a("m_Duration", Duration);
    a("m_Looping", Looping);
    a("m_PlayOnAwake", PlayOnAwake);
    a("m_StartDelay", StartDelay);
    a("m_StartLifetime", StartLifetime);
    a("m_StartSpeed", StartSpeed);
    a("m_StartSize", StartSize);
    a("m_StartRotation", StartRotation);
    a("m_StartColor", StartColor);
    a("m_StartColorChoices", StartColorChoices);
    a("m_StartSpin", StartSpin);
    a("m_GravityModifier", GravityModifier);
    a("m_Drag", Drag);
    a("m_SimulationSpace", SimulationSpace);
    a("m_MaxParticles", MaxParticles);
    a("m_RateOverTime", RateOverTime);
    a("m_Bursts", Bursts);
    a("m_Shape", Shape);
    a("m_SizeOverLifetime", SizeOverLifetime);
    a("m_ColorOverLifetime", ColorOverLifetime);
}

void ParticleSystem::OnEnable() {
    if (auto* simulator = ParticleSimulator::Obtain()) simulator->Add(this);
    // Plays this system alone, because each child decides by its own PlayOnAwake when it is
    // enabled.
    if (PlayOnAwake) Play(false);
}

// A hidden effect shows nothing and starts afresh when it is shown again.
void ParticleSystem::OnDisable() {
    m_emitting = false;
    m_particles.clear();
}

}  // namespace engine
