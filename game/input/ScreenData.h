#pragma once
#include <glm/glm.hpp>

namespace SDK::InputLogic {

// The screen in pixels, its density and its size in inches and centimetres, so that drags and
// the joystick can be measured in physical units.
class ScreenData {
public:
    // Density used when the platform cannot report one.
    static constexpr float k_FallbackDPI = 320.f;

    // Density used for every pixel-to-inch conversion.
    float FinalDPI = k_FallbackDPI;

    // Measures the screen again; writes seven lines when `i_LogData` is set.
    void CalculateData(bool i_LogData);
    glm::vec2 ScreenSizeInch() const { return m_ScreenSizeInch; }
    // Measures again without logging, then gives the diagonal in inches.
    float ScreenDiagonalSizeInches();

    glm::vec2 OriginalRes() const { return m_OriginalRes; }
    float OriginalDPI() const { return m_OriginalDPI; }
    glm::vec2 ScreenSizeCm() const { return m_ScreenSizeCm; }

private:
    // The display's own density: the platform's report, 0 when it has none.
    static float deviceDPI();

    glm::vec2 m_OriginalRes{0.f};
    float m_OriginalDPI = 0.f;
    glm::vec2 m_ScreenSizeInch{0.f};
    glm::vec2 m_ScreenSizeCm{0.f};
    glm::vec2 m_ScalingVector{1.f, 1.f};
    float m_Scaling = 1.f;
};

}  // namespace SDK::InputLogic
