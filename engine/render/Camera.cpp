/*
 * Keeps a list of enabled cameras and converts between world, viewport and screen space. OnEnable
 * and OnDisable maintain the list that Main and Enabled read. The matrices come from the node's
 * position and rotation and the lens fields, and the inverse path, ScreenToWorldPoint and
 * ScreenPointToRay, repeats the same lens formulas by hand instead of inverting the matrix. A
 * change to the projection therefore has to be made in both places.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace engine {

TT_REGISTER_COMPONENT(Camera)

namespace {
std::vector<Camera*>& registry() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera::~Camera() {
    // The list holds raw pointers, so a camera destroyed while still enabled must take itself out.
    if (m_registered) std::erase(registry(), this);
}

void Camera::OnEnable() {
    if (!m_registered) registry().push_back(this);
    m_registered = true;
}

void Camera::OnDisable() {
    if (m_registered) std::erase(registry(), this);
    m_registered = false;
}

const std::vector<Camera*>& Camera::Enabled() { return registry(); }

Camera* Camera::Main() {
    Runtime* rt = Runtime::CurrentOrNull();
    const Scene* scene = rt ? &rt->GetScene() : nullptr;
    for (Camera* c : registry()) {
        Node* n = c->GetNode();
        // With no runtime the scene is null and cameras of every scene qualify.
        if (!n || (scene && n->GetScene() != scene)) continue;
        if (c->m_IsMain || n->Name() == "Main Camera") return c;
    }
    return nullptr;
}

glm::ivec2 Camera::PixelSize() const {
    if (m_pixelOverride.x > 0 && m_pixelOverride.y > 0) return m_pixelOverride;
    if (Platform* p = Platform::Current()) {
        glm::ivec2 s = p->ScreenSize();
        if (s.x > 0 && s.y > 0) return s;
    }
    // Callers divide by this size, so a positive stand-by is returned when there is no platform or
    // its screen has no area yet.
    return {540, 960};
}

float Camera::Aspect() const {
    glm::ivec2 s = PixelSize();
    return static_cast<float>(s.x) / static_cast<float>(std::max(1, s.y));
}

glm::mat4 Camera::ViewMatrix() const {
    Node* n = GetNode();
    if (!n) return glm::mat4(1.f);
    // Built from position and rotation alone, so a scaled node does not distort the view.
    glm::mat4 world = glm::translate(glm::mat4(1.f), n->Position()) * glm::mat4_cast(n->Rotation());
    // The camera looks along its +Z; GL's eye space looks along -Z, hence the mirror.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    float nearClip = std::max(1e-4f, m_NearClip);
    // Keeps the depth range from collapsing: near 1 with far 0.5 gives a far plane of 1.001.
    float farClip = std::max(nearClip + 1e-3f, m_FarClip);
    if (m_Orthographic) {
        float h = m_OrthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(std::clamp(m_FieldOfView, 1.f, 179.f)), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.f);
    // A point in the plane of a perspective camera's eye has w near 0; the tiny substitute avoids
    // dividing by zero.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    glm::vec2 ndc(clip.x / w, clip.y / w);
    float depth = 0.f;
    // Depth is measured along the forward axis, not taken from clip space, so it is in world units
    // and can be fed back to ScreenToWorldPoint.
    if (Node* n = GetNode()) depth = glm::dot(world - n->Position(), n->Forward());
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec2 size = PixelSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Node* n = GetNode();
    if (!n) return screen;
    glm::vec2 size = PixelSize();
    glm::vec2 ndc(screen.x / size.x * 2.f - 1.f, screen.y / size.y * 2.f - 1.f);
    float aspect = Aspect();
    float d = screen.z;
    glm::vec3 local;
    if (m_Orthographic) {
        local = {ndc.x * m_OrthographicSize * aspect, ndc.y * m_OrthographicSize, d};
    } else {
        float t = std::tan(glm::radians(std::clamp(m_FieldOfView, 1.f, 179.f)) * 0.5f);
        // The view widens with distance: at 60 degrees t is about 0.577, so the top edge at
        // distance 10 lies 5.77 units above the axis.
        local = {ndc.x * t * aspect * d, ndc.y * t * d, d};
    }
    return n->Position() + n->Rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    Node* n = GetNode();
    if (!n) return {};
    // The ray starts on the near plane, whatever z the caller passed.
    glm::vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, m_NearClip});
    // Orthographic rays are parallel, so the screen point moves the origin but not the direction.
    if (m_Orthographic) return {onNear, glm::normalize(n->Forward())};
    glm::vec3 dir = onNear - n->Position();
    return {onNear, glm::normalize(dir)};
}

void Camera::Serialize(Archive& a) {
    a("m_FieldOfView", m_FieldOfView);
    a("m_NearClip", m_NearClip);
    a("m_FarClip", m_FarClip);
    a("m_Orthographic", m_Orthographic);
    a("m_OrthographicSize", m_OrthographicSize);
    a("m_BackgroundColor", m_BackgroundColor);
    a("m_ClearFlags", m_ClearFlags);
    a("m_CullingMask", m_CullingMask);
    a("m_Depth", m_Depth);
    a("m_IsMain", m_IsMain);
}

}  // namespace engine
