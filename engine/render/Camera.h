#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

enum class CameraClear { Color, DepthOnly, Nothing };

// A perspective (or orthographic) view from its node: it looks along the node's +Z with +Y up.
// Screen points are pixels from the bottom-left corner of the drawable; z of a screen point is
// the distance in world units in front of the camera.
class Camera : public Component {
    TT_TYPE(Camera)
public:
    Camera() = default;
    ~Camera() override;

    float m_FieldOfView = 60.f;  // vertical, degrees
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.f;  // half the view height in world units
    glm::vec4 m_BackgroundColor{0.93f, 0.95f, 0.98f, 1.f};
    CameraClear m_ClearFlags = CameraClear::Color;
    std::uint32_t m_CullingMask = 0xffffffffu;  // bit n draws layer n
    float m_Depth = 0.f;                         // cameras draw in increasing depth
    bool m_IsMain = false;                       // "tagged main"

    // The enabled camera on a node named "Main Camera" or tagged main (first enabled wins).
    static Camera* Main();
    // Every enabled camera on an active node, in enable order.
    static const std::vector<Camera*>& Enabled();

    // Size of the drawable the camera renders to: the platform's screen, unless overridden.
    glm::ivec2 PixelSize() const;
    void SetPixelSizeOverride(glm::ivec2 size) { m_pixelOverride = size; }
    float Aspect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(glm::vec3(screen, 0.f)); }
    // x, y in pixels; z = distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // Like WorldToScreenPoint with x and y in 0..1 across the view.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (m_CullingMask >> layer) & 1u; }

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::ivec2 m_pixelOverride{0, 0};
    bool m_registered = false;
};

}  // namespace engine

TT_ENUM(engine::CameraClear, {engine::CameraClear::Color, "Color"}, {engine::CameraClear::DepthOnly, "DepthOnly"},
        {engine::CameraClear::Nothing, "Nothing"})
