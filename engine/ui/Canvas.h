#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class CanvasScaler;

// Root of a screen-space UI tree. Covers the whole screen; its size in canvas units is the
// screen size divided by the scale factor (from a CanvasScaler on the same node, else 1).
// Canvases draw in ascending sort order, later-enabled ones on top among equals.
class Canvas : public Component {
    TT_TYPE(Canvas)
public:
    void Serialize(Archive& a) override;
    void OnEnable() override;
    void OnDisable() override;

    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order) { m_SortOrder = order; }

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // Screen size in pixels (the current platform's, or 540x960 without one).
    static glm::vec2 ScreenSize();
    // The canvas rectangle in canvas units: origin bottom-left, size = screen / scale.
    UiRect CanvasRect() const;
    // The platform's safe area converted to canvas units.
    UiRect SafeAreaRect() const;
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / ScaleFactor(); }

    // Enabled root canvases (not nested in another canvas) in draw order, bottom first.
    static std::vector<Canvas*> ActiveCanvases();

private:
    int m_SortOrder = 0;
    std::uint64_t m_enableSerial = 0;
};

}  // namespace engine::ui
