#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/platform/Input.h"

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels from the bottom-left corner
};

enum class HapticType { Selection, Light, Medium, Heavy, Success, Warning, Failure };

// The one platform interface: window and GL context, screen size and density, safe area,
// pointer/key state per frame, haptics and the preference-store path. Backends: sdl, headless.
// As a system it pumps events at the start of every frame and presents at the end.
class Platform : public System {
public:
    static Platform* Current();

    Platform();
    ~Platform() override;

    virtual bool IsHeadless() const = 0;
    virtual bool HasGraphics() const = 0;
    virtual glm::ivec2 ScreenSize() const = 0;  // drawable pixels
    // Dots per inch reported by the platform, or 0 when it cannot be had.
    virtual float Dpi() const = 0;
    virtual ScreenRect SafeArea() const;
    virtual void Vibrate(HapticType type) = 0;
    // Folder for the preference store when no --data-dir is given.
    virtual std::string DefaultDataDir() const = 0;
    // Swaps the back buffer (no-op headless); called after the renderer drew the frame.
    virtual void Present() {}

    InputState& GetInput() { return m_input; }
    const InputState& GetInput() const { return m_input; }

    // Injected events join the next frame's input, exactly like real ones (tests, autoplay).
    void Inject(const PointerEvent& e) { m_injected.push_back(e); }
    void Inject(const KeyEvent& e) { m_injectedKeys.push_back(e); }

    void BeginFrame() override;

protected:
    // Backends translate their native events into the input state here.
    virtual void pumpNativeEvents() {}

    InputState m_input;

private:
    std::vector<PointerEvent> m_injected;
    std::vector<KeyEvent> m_injectedKeys;
};

}  // namespace engine
