/*
 * Builds tweens of UI component values out of getter and setter lambdas that capture the raw
 * component pointer. Each public function first passes its target to present; a null one costs a
 * log warning and yields an empty handle. The others go through start, which wraps the lambdas in
 * a ValueTween, except the punch, which goes to Tweens::Punch. The lambdas make no check of their
 * own, so the object handed over as the tween's target must be the same one they capture.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

namespace {

template <class T, class G, class S>
TweenHandle start(Object* target, G getter, S setter, const T& end, float duration, bool snapping = false) {
    // No start value is passed in: the tween can learn it only from the getter.
    auto tween = std::make_shared<ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                 std::function<void(const T&)>(std::move(setter)), end, duration);
    // Has to come before the start, since the pointer is moved away on the next line.
    tween->SetSnapping(snapping);
    return Tweens::Start(std::move(tween), target);
}

// The text in what carries its own article, so "an alpha" logs as "A UI tween of an alpha was
// asked for a missing target."
bool present(const void* p, const char* what) {
    if (p) return true;
    Log::Warning("A UI tween of {0} was asked for a missing target.", what);
    return false;
}

}  // namespace

TweenHandle UiTweens::TweenAnchoredPosition(RectTransform* rect, glm::vec2 to, float duration, bool snapping) {
    if (!present(rect, "an anchored position")) return {};
    return start<glm::vec2>(
        rect, [rect] { return rect->AnchoredPosition(); }, [rect](const glm::vec2& v) { rect->SetAnchoredPosition(v); }, to,
        duration, snapping);
}

TweenHandle UiTweens::PunchAnchoredPosition(RectTransform* rect, glm::vec2 punch, float duration, int vibrato,
                                            float elasticity) {
    if (!present(rect, "an anchored position")) return {};
    // Bypasses start because a punch has an offset and no end value; rect goes last here, as the
    // tween's target.
    return Tweens::Punch([rect] { return rect->AnchoredPosition(); },
                         [rect](const glm::vec2& v) { rect->SetAnchoredPosition(v); }, punch, duration, vibrato,
                         elasticity, rect);
}

TweenHandle UiTweens::TweenSizeDelta(RectTransform* rect, glm::vec2 to, float duration) {
    if (!present(rect, "a size")) return {};
    return start<glm::vec2>(
        rect, [rect] { return rect->SizeDelta(); }, [rect](const glm::vec2& v) { rect->SetSizeDelta(v); }, to, duration);
}

TweenHandle UiTweens::TweenFillAmount(Image* image, float to, float duration) {
    if (!present(image, "a fill amount")) return {};
    return start<float>(
        image, [image] { return image->FillAmount(); }, [image](const float& v) { image->SetFillAmount(v); }, to, duration);
}

// The colour is tweened as one vec4, so its four components share one duration and one handle.
TweenHandle UiTweens::TweenColor(Graphic* graphic, glm::vec4 to, float duration) {
    if (!present(graphic, "a colour")) return {};
    return start<glm::vec4>(
        graphic, [graphic] { return graphic->Color(); }, [graphic](const glm::vec4& v) { graphic->SetColor(v); }, to,
        duration);
}

TweenHandle UiTweens::TweenAlpha(Graphic* graphic, float to, float duration) {
    if (!present(graphic, "an alpha")) return {};
    return start<float>(
        graphic, [graphic] { return graphic->Alpha(); }, [graphic](const float& v) { graphic->SetAlpha(v); }, to, duration);
}

// Overloaded with the Graphic version, so a bare nullptr as the first argument is ambiguous; a
// typed null pointer compiles and is caught by present.
TweenHandle UiTweens::TweenAlpha(CanvasGroup* group, float to, float duration) {
    if (!present(group, "an alpha")) return {};
    return start<float>(
        group, [group] { return group->Alpha(); }, [group](const float& v) { group->SetAlpha(v); }, to, duration);
}

// Takes a snapping choice, as the anchored position does; the other tweens made through start use
// its default of false.
TweenHandle UiTweens::TweenValue(Slider* slider, float to, float duration, bool snapping) {
    if (!present(slider, "a slider value")) return {};
    return start<float>(
        slider, [slider] { return slider->Value(); }, [slider](const float& v) { slider->SetValue(v); }, to, duration,
        snapping);
}

}  // namespace engine::ui
