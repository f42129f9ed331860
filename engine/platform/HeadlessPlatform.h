/*
 * Answers the platform interface from plain fields that the setters change, and records vibration
 * requests in a list instead of playing them, so input reaches it only through the base class's
 * injected events.
 */
#pragma once
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

// No window, no GPU, no audio device: screen size and density are whatever tests set.
class HeadlessPlatform final : public Platform {
public:
    HeadlessPlatform(glm::ivec2 screenSize = {540, 960}, float dpi = 0.f);
    const char* SystemName() const override { return "HeadlessPlatform"; }
    bool IsHeadless() const override { return true; }
    bool HasGraphics() const override { return false; }
    glm::ivec2 ScreenSize() const override { return m_size; }
    float Dpi() const override { return m_dpi; }
    ScreenRect SafeArea() const override;
    void Vibrate(HapticType type) override { m_vibrations.push_back(type); }
    std::string DefaultDataDir() const override;

    void SetScreenSize(glm::ivec2 size) { m_size = size; }
    void SetDpi(float dpi) { m_dpi = dpi; }
    void SetSafeArea(ScreenRect r) { m_safeArea = r; m_hasSafeArea = true; }
    const std::vector<HapticType>& Vibrations() const { return m_vibrations; }

private:
    glm::ivec2 m_size;
    float m_dpi;
    ScreenRect m_safeArea;
    // Until SetSafeArea is called, the safe area follows the current screen size. After that the
    // stored rectangle stays as given, even when SetScreenSize changes the size.
    bool m_hasSafeArea = false;
    std::vector<HapticType> m_vibrations;
};

}  // namespace engine
