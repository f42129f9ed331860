#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace SDK::Ui {

// The continue popup's countdown: the number ticks down once a second with a small punch while
// the "Fade" image fills up; half a second after 0 the time has run out.
class LevelFailedTimer : public engine::Behaviour {
    TT_TYPE(LevelFailedTimer)
public:
    engine::Event<> onTimeRunOut;

    void Serialize(engine::Archive& a) override;
    // The deep child "Fade" and the first text label among the descendants.
    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartTimer();
    void StopTimer();

    bool IsRunning() const { return m_Coroutine; }
    engine::ui::Text* Display() const { return m_Display.Get(); }
    engine::ui::Image* FadeBackground() const { return m_FadeBackground.Get(); }

    int m_Seconds = 5;

private:
    void reset();
    void show(int seconds);
    engine::Routine countdown(int seconds);

    engine::Handle<engine::ui::Image> m_FadeBackground;
    engine::Handle<engine::ui::Text> m_Display;
    engine::TweenHandle m_FadingTween;
    engine::WaitSeconds m_Delay{1.f};
    engine::WaitSeconds m_SmallDelay{0.5f};
    bool m_Coroutine = false;
};

}  // namespace SDK::Ui
