/*
 * Derives the screen's size in inches and centimetres from its pixels and density. CalculateData
 * refreshes all the stored values together, and the getters return the last result, so it has to
 * run before they mean anything.
 */
#include "game/input/ScreenData.h"

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace SDK::InputLogic {

namespace {
std::string text(glm::vec2 v) {
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ')';
    return s.str();
}
}  // namespace

// A result of 0 makes CalculateData choose the fallback density, which keeps its division valid.
float ScreenData::deviceDPI() {
    engine::Platform* platform = engine::Platform::Current();
    return platform ? platform->Dpi() : 0.f;
}

void ScreenData::CalculateData(bool i_LogData) {
    engine::Platform* platform = engine::Platform::Current();
    glm::ivec2 size = platform ? platform->ScreenSize() : glm::ivec2(0);
    m_OriginalRes = glm::vec2(size);
    m_OriginalDPI = deviceDPI();
    m_ScalingVector = glm::vec2(1.f, 1.f);
    m_Scaling = (m_ScalingVector.x + m_ScalingVector.y) * 0.5f;
    // The display density only decides whether the platform's density can be trusted at all.
    FinalDPI = m_OriginalDPI != 0.f ? deviceDPI() / m_Scaling : k_FallbackDPI;
    // A 1080 by 1920 screen at 480 DPI gives 2.25 by 4 inches, or 5.715 by 10.16 cm.
    m_ScreenSizeInch = m_OriginalRes / FinalDPI;
    m_ScreenSizeCm = m_ScreenSizeInch * 2.54f;
    if (!i_LogData) return;
    engine::Log::Error("Original Resolution - {0}", text(m_OriginalRes));
    engine::Log::Error("Original DPI - {0}", m_OriginalDPI);
    engine::Log::Error("DPI - {0}", FinalDPI);
    engine::Log::Error("Size Inches - {0}", text(m_ScreenSizeInch));
    engine::Log::Error("Size Cm - {0}", text(m_ScreenSizeCm));
    engine::Log::Error("Scaling Vector - {0}", text(m_ScalingVector));
    engine::Log::Error("Scaling - {0}", m_Scaling);
}

float ScreenData::ScreenDiagonalSizeInches() {
    // Refreshes every stored value, FinalDPI included, so the call can change later conversions. A
    // 3 by 4 inch screen gives 5.
    CalculateData(false);
    return glm::length(m_ScreenSizeInch);
}

}  // namespace SDK::InputLogic
