#pragma once
#include <glm/glm.hpp>

#include "engine/tween/TweenHandle.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

// Tweens of UI values on the generic tween engine; each is tied to its component and dropped
// when the component dies.
class UiTweens {
public:
    static TweenHandle TweenAnchoredPosition(RectTransform* rect, glm::vec2 to, float duration, bool snapping = false);
    // Anchored position pushed by `punch` and back to where it was.
    static TweenHandle PunchAnchoredPosition(RectTransform* rect, glm::vec2 punch, float duration, int vibrato = 10,
                                             float elasticity = 1.f);
    static TweenHandle TweenSizeDelta(RectTransform* rect, glm::vec2 to, float duration);
    static TweenHandle TweenFillAmount(Image* image, float to, float duration);
    static TweenHandle TweenColor(Graphic* graphic, glm::vec4 to, float duration);
    static TweenHandle TweenAlpha(Graphic* graphic, float to, float duration);
    static TweenHandle TweenAlpha(CanvasGroup* group, float to, float duration);
    static TweenHandle TweenValue(Slider* slider, float to, float duration, bool snapping = false);
};

}  // namespace engine::ui
