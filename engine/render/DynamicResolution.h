#pragma once

namespace engine {

// Chooses the share of the screen's pixels (per side) the 3D scene is drawn at, from how long
// frames take: a GPU that cannot keep up gets a smaller scene, stretched to the screen, so the
// game keeps its pace; a fast one climbs back to full size. The UI is never scaled.
class DynamicResolution {
public:
    struct Settings {
        float targetFrameSeconds = 1.f / 60.f;
        float minScale = 0.5f;
        float windowSeconds = 0.5f;  // frames averaged before each decision
        float stepDown = 0.85f;      // a slow window multiplies the scale by this
        float stepUp = 0.05f;        // a fast window adds this
    };

    DynamicResolution() = default;
    explicit DynamicResolution(Settings settings) : m_settings(settings) {}

    // One frame's wall time. Long hitches (a level loading) say nothing about the GPU and are skipped.
    void AddFrame(float seconds);
    float Scale() const { return m_scale; }

private:
    Settings m_settings;
    float m_scale = 1.f;
    float m_windowTime = 0.f;
    int m_windowFrames = 0;
};

}  // namespace engine
