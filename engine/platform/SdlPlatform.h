#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

struct SDL_Window;
struct _SDL_Haptic;

namespace engine {

struct SdlPlatformOptions {
    glm::ivec2 windowSize{540, 960};  // portrait phone shape by default
    std::string title = "Tidy Town";
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;  // no visible window (tests, recordings)
};

// The real window: SDL2 window with an OpenGL ES 3.0 context, mouse and touch merged into one
// pointer model, keys, focus and close events, display density and haptics. Works under the
// offscreen video driver (no X server) and under Xvfb.
class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(SdlPlatformOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    const char* SystemName() const override { return "SdlPlatform"; }
    bool IsHeadless() const override { return false; }
    // False when the window or the GL context could not be made (the reason was logged).
    bool HasGraphics() const override { return m_context != nullptr; }
    // Why the window or its GL context could not be made (empty when it was).
    const std::string& FailureReason() const { return m_failure; }
    glm::ivec2 ScreenSize() const override;
    float Dpi() const override { return m_dpi; }
    ScreenRect SafeArea() const override;
    void Vibrate(HapticType type) override;
    std::string DefaultDataDir() const override;
    void Present() override;

    // Window size in screen coordinates (may differ from drawable pixels on high-DPI displays).
    glm::ivec2 WindowSize() const;
    SDL_Window* Window() const { return m_window; }
    // Pointer ids currently held by touch fingers (for tests of the id mapping).
    std::size_t ActiveFingerCount() const { return m_fingers.size(); }

protected:
    void pumpNativeEvents() override;

private:
    struct Finger {
        std::int64_t touchId;
        std::int64_t fingerId;
        int pointer;
    };
    int pointerForFinger(std::int64_t touchId, std::int64_t fingerId, bool create);
    void releaseFinger(std::int64_t touchId, std::int64_t fingerId);
    glm::vec2 mouseToPixels(int x, int y) const;
    void readDpi();

    SdlPlatformOptions m_options;
    SDL_Window* m_window = nullptr;
    std::string m_failure;
    void* m_context = nullptr;
    _SDL_Haptic* m_haptic = nullptr;
    bool m_rumble = false;
    float m_dpi = 0.f;
    bool m_mouseDown = false;
    bool m_ownsSdlVideo = false;
    std::vector<Finger> m_fingers;
};

}  // namespace engine
