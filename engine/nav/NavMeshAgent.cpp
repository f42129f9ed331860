#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavMeshSurface.h"
#if TT_HAVE_DETOUR
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

TT_REGISTER_COMPONENT(NavMeshAgent)

namespace {
#if TT_HAVE_DETOUR
constexpr float kDestinationExtents[3] = {2.f, 4.f, 2.f};
#endif
// Closer than this to the goal counts as arrived even with no stopping distance.
constexpr float kArrivalSlack = 0.05f;
}  // namespace

void NavMeshAgent::Serialize(Archive& a) {
    a("m_Speed", m_Speed);
    a("m_Acceleration", m_Acceleration);
    a("m_AngularSpeed", m_AngularSpeed);
    a("m_StoppingDistance", m_StoppingDistance);
    a("m_Radius", m_Radius);
    a("m_Height", m_Height);
    if (a.IsLoading()) applyParams();
}

void NavMeshAgent::OnEnable() {
    if (auto* nav = NavigationSystem::Obtain()) nav->AddAgent(this);
    m_lastWrittenVersion = 0;
    Prepare();
}

void NavMeshAgent::OnDisable() {
    LeaveSurface();
    m_hasDestination = m_pendingDestination = m_pendingWarp = false;
    if (auto* nav = NavigationSystem::Current()) nav->RemoveAgent(this);
}

void NavMeshAgent::SetSpeed(float speed) {
    m_Speed = std::max(speed, 0.f);
    applyParams();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    m_Acceleration = std::max(acceleration, 0.f);
    applyParams();
}

void NavMeshAgent::SetRadius(float radius) {
    m_Radius = std::max(radius, 0.01f);
    applyParams();
}

#if TT_HAVE_DETOUR
void NavMeshAgent::applyParams() {
    if (m_crowdIndex < 0 || !m_surface || !m_surface->Crowd()) return;
    dtCrowdAgentParams p{};
    p.radius = m_Radius;
    p.height = m_Height;
    p.maxAcceleration = m_Acceleration;
    p.maxSpeed = m_Speed;
    p.collisionQueryRange = m_Radius * 12.f;
    p.pathOptimizationRange = m_Radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = this;
    m_surface->Crowd()->updateAgentParameters(m_crowdIndex, &p);
}

bool NavMeshAgent::join(const glm::vec3& position) {
    NavigationSystem* nav = NavigationSystem::Current();
    NavMeshSurface* surface = nav ? nav->SurfaceAt(position) : nullptr;
    if (!surface) return false;
    glm::vec3 onMesh;
    if (!surface->SamplePosition(position, onMesh)) return false;
    dtCrowdAgentParams p{};
    p.radius = m_Radius;
    p.height = m_Height;
    p.maxSpeed = m_Speed;
    p.maxAcceleration = m_Acceleration;
    p.collisionQueryRange = m_Radius * 12.f;
    p.pathOptimizationRange = m_Radius * 30.f;
    int index = surface->Crowd()->addAgent(&onMesh.x, &p);
    if (index < 0) {
        Log::Warning("NavMeshAgent on {0}: the surface's crowd is full", GetNode()->Name());
        return false;
    }
    m_surface = surface;
    m_surfaceVersion = surface->BuildVersion();
    m_crowdIndex = index;
    applyParams();
    GetNode()->SetPosition(onMesh);
    m_lastWritten = GetNode()->Position();
    m_lastWrittenVersion = GetNode()->TransformVersion();
    if (m_hasDestination && !m_arrived) m_pendingDestination = true;
    return true;
}

void NavMeshAgent::LeaveSurface() {
    if (m_crowdIndex >= 0 && m_surface && m_surface->Crowd()) m_surface->Crowd()->removeAgent(m_crowdIndex);
    m_crowdIndex = -1;
    m_surface = nullptr;
    if (m_hasDestination && !m_arrived) m_pendingDestination = true;
}

#else
void NavMeshAgent::applyParams() {}

bool NavMeshAgent::join(const glm::vec3& position) {
    NavigationSystem* nav = NavigationSystem::Current();
    NavMeshSurface* surface = nav ? nav->SurfaceAt(position) : nullptr;
    glm::vec3 onMesh;
    if (!surface || !surface->SamplePosition(position, onMesh)) return false;
    m_surface = surface;
    m_surfaceVersion = surface->BuildVersion();
    m_crowdIndex = 0;
    m_velocity = glm::vec3(0.f);
    GetNode()->SetPosition(onMesh);
    m_lastWritten = GetNode()->Position();
    m_lastWrittenVersion = GetNode()->TransformVersion();
    if (m_hasDestination && !m_arrived) m_pendingDestination = true;
    return true;
}

void NavMeshAgent::LeaveSurface() {
    m_crowdIndex = -1;
    m_surface = nullptr;
    m_moving = false;
    m_velocity = glm::vec3(0.f);
    if (m_hasDestination && !m_arrived) m_pendingDestination = true;
}

#endif

void NavMeshAgent::Prepare() {
    if (!IsActiveAndEnabled()) return;
    if (m_surface && (m_surface->BuildVersion() != m_surfaceVersion || !m_surface->Crowd())) LeaveSurface();
    Node* node = GetNode();
    if (m_crowdIndex < 0) {
        if (!join(m_pendingWarp ? m_warpTarget : node->Position())) return;
        m_pendingWarp = false;
    } else if (node->TransformVersion() != m_lastWrittenVersion &&
               glm::distance(node->Position(), m_lastWritten) > 1e-4f) {
        // Someone moved the node: the agent goes where the node is now.
        LeaveSurface();
        if (!join(node->Position())) return;
    }
    if (m_pendingDestination && !m_IsStopped) requestMove();
}

#if TT_HAVE_DETOUR
bool NavMeshAgent::requestMove() {
    if (m_crowdIndex < 0 || !m_surface) return false;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m_surface->Query()->findNearestPoly(&m_destination.x, kDestinationExtents, &filter, &ref,
                                                           nearest)) ||
        ref == 0) {
        m_pendingDestination = false;
        m_hasDestination = false;
        return false;
    }
    m_pendingDestination = false;
    m_arrived = false;
    m_destination = {nearest[0], nearest[1], nearest[2]};
    return m_surface->Crowd()->requestMoveTarget(m_crowdIndex, ref, nearest);
}

#else
bool NavMeshAgent::requestMove() {
    glm::vec3 nearest;
    if (m_crowdIndex < 0 || !m_surface) return false;
    m_pendingDestination = false;
    if (!m_surface->SamplePosition(m_destination, nearest)) {
        m_hasDestination = false;
        return false;
    }
    m_arrived = false;
    m_destination = nearest;
    m_moving = true;
    return true;
}

#endif

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("NavMeshAgent on {0}: SetDestination needs an enabled agent", GetNode() ? GetNode()->Name() : "?");
        return false;
    }
    m_destination = target;
    m_hasDestination = true;
    m_arrived = false;
    if (m_crowdIndex >= 0 && !m_surface->NeedsBuild() && !m_IsStopped) return requestMove();
    m_pendingDestination = true;
    return true;
}

#if TT_HAVE_DETOUR
void NavMeshAgent::ResetPath() {
    m_hasDestination = m_pendingDestination = false;
    if (m_crowdIndex >= 0) m_surface->Crowd()->resetMoveTarget(m_crowdIndex);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (m_IsStopped == stopped) return;
    m_IsStopped = stopped;
    if (m_crowdIndex < 0) return;
    if (stopped) m_surface->Crowd()->resetMoveTarget(m_crowdIndex);
    else if (m_hasDestination && !m_arrived) requestMove();
}

#else
void NavMeshAgent::ResetPath() {
    m_hasDestination = m_pendingDestination = false;
    m_moving = false;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (m_IsStopped == stopped) return;
    m_IsStopped = stopped;
    if (m_crowdIndex < 0) return;
    if (stopped) m_moving = false;
    else if (m_hasDestination && !m_arrived) requestMove();
}

#endif

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!IsActiveAndEnabled()) return false;
    ResetPath();
    NavigationSystem* nav = NavigationSystem::Current();
    NavMeshSurface* surface = nav ? nav->SurfaceAt(position) : nullptr;
    if (!surface) {
        // Not baked yet: wait for the bake, then stand there.
        GetNode()->SetPosition(position);
        m_pendingWarp = true;
        m_warpTarget = position;
        return false;
    }
    LeaveSurface();
    return join(position);
}

#if TT_HAVE_DETOUR
bool NavMeshAgent::HasPath() const {
    if (!m_hasDestination || m_arrived) return false;
    if (m_pendingDestination || m_IsStopped) return true;
    if (m_crowdIndex < 0) return false;
    const dtCrowdAgent* ag = m_surface->Crowd()->getAgent(m_crowdIndex);
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID || ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::RemainingDistance() const {
    if (!m_hasDestination || m_arrived) return 0.f;
    if (m_crowdIndex < 0 || m_pendingDestination) return glm::distance(GetNode()->Position(), m_destination);
    const dtCrowdAgent* ag = m_surface->Crowd()->getAgent(m_crowdIndex);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
    constexpr int kMaxPoints = 64;
    float points[kMaxPoints * 3];
    int count = 0;
    m_surface->Query()->findStraightPath(ag->npos, ag->targetPos, ag->corridor.getPath(), ag->corridor.getPathCount(),
                                         points, nullptr, nullptr, &count, kMaxPoints);
    if (count == 0) return dtVdist(ag->npos, ag->targetPos);
    float length = dtVdist(ag->npos, points);
    for (int i = 1; i < count; ++i) length += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
    return length;
}

glm::vec3 NavMeshAgent::Velocity() const {
    if (m_crowdIndex < 0) return glm::vec3(0.f);
    const dtCrowdAgent* ag = m_surface->Crowd()->getAgent(m_crowdIndex);
    return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

void NavMeshAgent::AfterCrowdStep(float dt) {
    if (m_crowdIndex < 0 || !IsActiveAndEnabled()) return;
    const dtCrowdAgent* ag = m_surface->Crowd()->getAgent(m_crowdIndex);
    Node* node = GetNode();
    if (m_hasDestination && !m_arrived && !m_pendingDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        RemainingDistance() <= std::max(m_StoppingDistance, kArrivalSlack)) {
        m_arrived = true;
        m_surface->Crowd()->resetMoveTarget(m_crowdIndex);
    }
    glm::vec3 position(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (glm::distance(position, node->Position()) > 1e-6f) node->SetPosition(position);

#else
bool NavMeshAgent::HasPath() const {
    if (!m_hasDestination || m_arrived) return false;
    return m_pendingDestination || m_IsStopped || m_moving;
}

float NavMeshAgent::RemainingDistance() const {
    if (!m_hasDestination || m_arrived) return 0.f;
    return glm::distance(GetNode()->Position(), m_destination);
}

glm::vec3 NavMeshAgent::Velocity() const { return m_crowdIndex < 0 ? glm::vec3(0.f) : m_velocity; }

void NavMeshAgent::AfterCrowdStep(float dt) {
    if (m_crowdIndex < 0 || !IsActiveAndEnabled()) return;
    Node* node = GetNode();
    glm::vec3 position = node->Position();
    // Straight at the goal, speeding up and slowing down within the acceleration.
    glm::vec3 wanted(0.f);
    if (m_moving && !m_IsStopped) {
        glm::vec3 to = m_destination - position;
        float distance = glm::length(to);
        float speed = std::min(m_Speed, std::sqrt(2.f * std::max(m_Acceleration, 0.01f) * distance));
        if (distance > 1e-5f) wanted = to / distance * speed;
    }
    glm::vec3 change = wanted - m_velocity;
    float most = std::max(m_Acceleration, 0.01f) * dt;
    m_velocity += glm::length(change) > most ? glm::normalize(change) * most : change;
    glm::vec3 next = position + m_velocity * dt;
    glm::vec3 onMesh;
    if (m_surface->SamplePosition(next, onMesh, 1e6f)) next = onMesh;
    if (m_moving && glm::distance(next, m_destination) <= std::max(m_StoppingDistance, kArrivalSlack)) {
        if (m_StoppingDistance <= kArrivalSlack) next = m_destination;
        m_arrived = true;
        m_moving = false;
        m_velocity = glm::vec3(0.f);
    }
    if (glm::distance(next, position) > 1e-6f) node->SetPosition(next);
#endif

    // Face the motion, turning at most the angular speed.
    const glm::vec3 velocity = Velocity();
    glm::vec3 flat(velocity.x, 0.f, velocity.z);
    if (glm::length(flat) > 0.05f && m_AngularSpeed > 0.f) {
        glm::quat current = node->Rotation();
        glm::quat wanted = math::LookRotation(glm::normalize(flat));
        float cosHalf = std::min(std::abs(glm::dot(current, wanted)), 1.f);
        float angle = glm::degrees(2.f * std::acos(cosHalf));
        float step = m_AngularSpeed * dt;
        node->SetRotation(angle <= step ? wanted : glm::slerp(current, wanted, step / angle));
    }
    m_lastWritten = node->Position();
    m_lastWrittenVersion = node->TransformVersion();
}

}  // namespace engine
