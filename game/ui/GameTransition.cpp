/*
 * Fades a covering image by tweening its alpha, and runs the caller's work at the moment the
 * screen is black. DoTransition chains fade-in, callback and fade-out, while DoStartTransition
 * begins at black and only fades out. The image's node is active during a fade and is switched off
 * when the fade-out completes.
 */
#include "game/ui/GameTransition.h"

#include "engine/tween/NodeTweens.h"
#include "game/core/ImageExtension.h"

namespace SDK::Ui {

namespace {
engine::TweenHandle fadeAlpha(engine::ui::Image* image, float to) {
    // The tween calls its getter and setter over several frames, so they hold a handle and not a
    // raw pointer.
    engine::Handle<engine::ui::Image> target(image);
    return engine::Tweens::To([target] { return target ? target->Alpha() : 0.f; },
                              [target](const float& a) { Extensions::ImageExtension::SetAlpha(target.Get(), a); },
                              to, GameTransition::k_FadeTime, image);
}
}  // namespace

void GameTransition::setRefs() {
    m_Background.Reset(GetNode()->GetComponentInChildren<engine::ui::Image>(true));
}

void GameTransition::MakeBlack() {
    engine::ui::Image* image = m_Background.Get();
    if (!image) return;
    image->GetNode()->SetActive(true);
    Extensions::ImageExtension::SetAlpha(image, 1.f);
}

void GameTransition::DoStartTransition() {
    MakeBlack();
    fadeOut();
}

void GameTransition::DoTransition(std::function<void()> onEnd) {
    engine::ui::Image* image = m_Background.Get();
    if (!image) {
        // Without the image there is nothing to fade; the level change must still happen.
        if (onEnd) onEnd();
        return;
    }
    image->GetNode()->SetActive(true);
    Extensions::ImageExtension::SetAlpha(image, 0.f);
    engine::Handle<GameTransition> self(this);
    // onEnd runs at full black, 0.35 s in, and before the fade-out starts. It may destroy this
    // object, so self is checked only after it returns.
    fadeAlpha(image, 1.f).OnComplete([self, onEnd = std::move(onEnd)] {
        if (onEnd) onEnd();
        if (self) self->fadeOut();
    });
}

void GameTransition::fadeOut() {
    engine::ui::Image* image = m_Background.Get();
    if (!image) return;
    engine::Handle<engine::ui::Image> target(image);
    fadeAlpha(image, 0.f).OnComplete([target] {
        if (target) target->GetNode()->SetActive(false);
    });
}

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::GameTransition)
