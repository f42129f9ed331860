#pragma once
#include <functional>

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/core/Singleton.h"

namespace SDK::Ui {

// The full-screen black image that covers level changes, with a 0.35 s fade each way.
class GameTransition : public Patterns::Singleton<GameTransition> {
    TT_TYPE(GameTransition)
public:
    static constexpr float k_FadeTime = 0.35f;

    // The first image among the descendants, inactive ones included.
    void setRefs() override;

    // Shows the image fully black at once.
    void MakeBlack();
    // Black at once, then the fade-out.
    void DoStartTransition();
    // Fades to black, calls `onEnd`, then fades back out. A running fade is never cancelled.
    void DoTransition(std::function<void()> onEnd = {});

    engine::ui::Image* Background() const { return m_Background.Get(); }

private:
    void fadeOut();

    engine::Handle<engine::ui::Image> m_Background;
};

}  // namespace SDK::Ui
