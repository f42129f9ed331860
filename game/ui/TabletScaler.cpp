/*
 * Reduces the screen's height and width by their greatest common divisor and picks the canvas
 * scaler's match factor from the difference of the two reduced numbers; other shapes keep the
 * authored factor.
 */
#include "game/ui/TabletScaler.h"

#include "engine/platform/Platform.h"

namespace SDK::Ui::Utilities {

void TabletScaler::setRefs() { m_CanvasScaler.Reset(GetNode()->GetComponent<engine::ui::CanvasScaler>()); }

void TabletScaler::Awake() {
    setRefs();
    checkResolution();
}

int TabletScaler::GCD(int a, int b) {
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

void TabletScaler::checkResolution() {
    engine::ui::CanvasScaler* scaler = m_CanvasScaler.Get();
    engine::Platform* platform = engine::Platform::Current();
    if (!scaler || !platform) return;
    const int width = platform->ScreenSize().x;
    const int height = platform->ScreenSize().y;
    const int g = GCD(height, width);
    if (g == 0 || width == 0) return;  // no screen to measure
    const int difference = height / g - width / g;
    // 1536 x 2048 reduces to 4 - 3 = 1 and matches by height. 1080 x 2160 also gives 2 - 1 = 1,
    // but it is a tall screen, so the ratio test leaves it out. 1080 x 1920 gives 16 - 9 = 7 and
    // changes nothing.
    if (difference <= 1 && height / width != 2) {
        scaler->SetMatchWidthOrHeight(1.f);
    } else if (difference == 2) {
        scaler->SetMatchWidthOrHeight(0.5f);
    }
}

}  // namespace SDK::Ui::Utilities

TT_REGISTER_COMPONENT(SDK::Ui::Utilities::TabletScaler)
