/*
 * Builds a headless UI world and drives it by hand. The constructor registers the platform before
 * the event system, then makes the canvas node that tests hang rectangles under. Pointer calls
 * only inject an event into the platform, so a test follows them with Frame to step the runtime.
 */
#pragma once
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace tt_test {

// A headless runtime with a canvas (reference 1080x1920, match width) and the UI event system.
struct UiTestScene {
    // The pointers below refer to objects created through this runtime; nothing here deletes them.
    engine::Runtime runtime;
    engine::HeadlessPlatform* platform;
    engine::ui::UiEventSystem* events;
    engine::Node* canvasNode;
    engine::ui::Canvas* canvas;
    engine::ui::CanvasScaler* scaler;

    explicit UiTestScene(glm::ivec2 screen = {1080, 1920}) {
        platform = runtime.AddSystem<engine::HeadlessPlatform>(screen);
        events = runtime.AddSystem<engine::ui::UiEventSystem>();
        canvasNode = runtime.GetScene().CreateNode("Canvas");
        canvas = canvasNode->AddComponent<engine::ui::Canvas>();
        scaler = canvasNode->AddComponent<engine::ui::CanvasScaler>();
    }

    // A child rectangle with an anchored centre position and size, optionally with an image.
    engine::Node* Rect(const char* name, engine::Node* parent, glm::vec2 center, glm::vec2 size, bool image = true) {
        engine::Node* n = parent->CreateChild(name);
        auto* rt = n->AddComponent<engine::ui::RectTransform>();
        // Both anchors sit on the same point, so the size delta is the full size and not an offset
        // from the parent's size.
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetAnchoredPosition(center);
        rt->SetSizeDelta(size);
        if (image) n->AddComponent<engine::ui::Image>();
        return n;
    }

    // Press, Move and Release of one gesture must share an id; pass different ids to hold several
    // pointers at once.
    void Press(glm::vec2 p, int id = 0) { platform->Inject({engine::PointerEvent::Type::Down, id, p}); }
    void Move(glm::vec2 p, int id = 0) { platform->Inject({engine::PointerEvent::Type::Move, id, p}); }
    void Release(glm::vec2 p, int id = 0) { platform->Inject({engine::PointerEvent::Type::Up, id, p}); }
    void Frame() { runtime.Step(); }
};

}  // namespace tt_test
