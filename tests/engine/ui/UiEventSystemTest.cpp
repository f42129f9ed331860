/*
 * Feeds pointer input into a small scene and checks which components hear about it, and in what
 * order. Press, Move and Release supply the input and Frame lets the event system act on it, so
 * nothing is expected in the log before a Frame. The handlers append "node:event" strings to one
 * log shared by the scene, which lets a single comparison cover both the target and the sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

using namespace engine::ui;

namespace {

// Records what it is told, like the game's input surface does with presses and releases.
class Recorder : public engine::Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // Not owned, and used without a null check, so it must be set before the first frame that
    // delivers an event.
    std::vector<std::string>* log = nullptr;
    // Starts off screen, so a release that was never delivered cannot pass for a real position.
    glm::vec2 lastUpPosition{-1.f};
    void OnPointerDown(const PointerEventData&) override { log->push_back(GetNode()->Name() + ":down"); }
    void OnPointerUp(const PointerEventData& e) override {
        lastUpPosition = e.position;
        log->push_back(GetNode()->Name() + ":up");
    }
    void OnPointerClick(const PointerEventData&) override { log->push_back(GetNode()->Name() + ":click"); }
};

class Dragger : public engine::Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    glm::vec2 total{0.f};
    void OnBeginDrag(const PointerEventData&) override { log->push_back(GetNode()->Name() + ":begin"); }
    // Sums the movement instead of logging it, so the log stays the same however many drag events
    // arrive.
    void OnDrag(const PointerEventData& e) override { total += e.delta; }
    void OnEndDrag(const PointerEventData&) override { log->push_back(GetNode()->Name() + ":end"); }
};

struct RoutingScene : tt_test::UiTestScene {
    std::vector<std::string> log;
    engine::Node* surface;
    engine::Node* panel;
    RoutingScene() : UiTestScene({1080, 1920}) {
        // A full-screen input surface below a panel in the middle of the screen.
        surface = Rect("Surface", canvasNode, {540, 960}, {1080, 1920});
        // Fully transparent, yet still a raycast target: the tests rely on it catching presses
        // that nothing above it takes.
        surface->GetComponent<Image>()->SetColor({1, 1, 1, 0});
        surface->AddComponent<Recorder>()->log = &log;
        // Created after the surface under the same parent, so it is drawn above it and wins where
        // they overlap, from x 340 to 740 and y 760 to 1160.
        panel = Rect("Panel", canvasNode, {540, 960}, {400, 400});
        panel->AddComponent<Recorder>()->log = &log;
    }
    // Press and release get a frame each, so the down is handled before the up arrives.
    void Tap(glm::vec2 p) {
        Press(p);
        Frame();
        Release(p);
        Frame();
    }
};

TEST(UiEventRouting, TopMostTargetTakesThePress) {
    RoutingScene s;
    s.Tap({540, 960});   // over the panel, which is drawn above the surface
    s.Tap({100, 100});   // only the surface is there
    EXPECT_EQ(s.log, (std::vector<std::string>{"Panel:down", "Panel:up", "Panel:click", "Surface:down", "Surface:up",
                                               "Surface:click"}));
    EXPECT_TRUE(UiEventSystem::IsPointerOverUi({540, 960}));
    EXPECT_EQ(UiEventSystem::RaycastTop({540, 960})->GetNode(), s.panel);
}

TEST(UiEventRouting, LaterCanvasSortOrderIsOnTop) {
    RoutingScene s;
    engine::Node* overlayNode = s.runtime.GetScene().CreateNode("Overlay");
    overlayNode->AddComponent<Canvas>()->SetSortOrder(5);
    overlayNode->AddComponent<CanvasScaler>();
    s.Rect("Popup", overlayNode, {100, 100}, {300, 300})->AddComponent<Recorder>()->log = &s.log;
    // The popup covers (100, 100) on a canvas of order 5. At order 10 the main canvas's surface
    // wins there; at order 0 the popup does.
    s.canvas->SetSortOrder(10);  // the main canvas now draws above the overlay
    s.Tap({100, 100});
    EXPECT_EQ(s.log.front(), "Surface:down");
    s.canvas->SetSortOrder(0);
    // Without clearing, front() would still report the first tap.
    s.log.clear();
    s.Tap({100, 100});
    EXPECT_EQ(s.log.front(), "Popup:down");
}

TEST(UiEventRouting, CanvasGroupThatDoesNotBlockLetsPressesThrough) {
    RoutingScene s;
    auto* group = s.panel->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    s.Tap({540, 960});
    EXPECT_EQ(s.log.front(), "Surface:down");
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0.f);  // invisible but blocking still takes the press
    s.log.clear();
    s.Tap({540, 960});
    EXPECT_EQ(s.log.front(), "Panel:down");
}

TEST(UiEventRouting, ReleaseOutsideReachesThePressedElementWithoutClick) {
    RoutingScene s;
    s.Press({540, 960});
    s.Frame();
    s.Move({300, 500});
    s.Frame();
    s.Release({100, 100});
    s.Frame();
    // The release point lies over the surface, but the surface hears nothing: the up belongs to
    // the element that was pressed, and a click needs the release to be over it as well.
    EXPECT_EQ(s.log, (std::vector<std::string>{"Panel:down", "Panel:up"}));
    auto* rec = s.panel->GetComponent<Recorder>();
    EXPECT_EQ(rec->lastUpPosition, glm::vec2(100, 100));
}

TEST(UiEventRouting, InactiveOrDisabledNodesAreNeverHit) {
    RoutingScene s;
    // Each of the three ways to take the panel out of hit testing is undone before the next is
    // tried, so one alone must be enough to let the press through.
    s.panel->SetActive(false);
    s.Tap({540, 960});
    EXPECT_EQ(s.log.front(), "Surface:down");
    s.panel->SetActive(true);
    s.panel->GetComponent<Image>()->SetRaycastTarget(false);
    s.log.clear();
    s.Tap({540, 960});
    EXPECT_EQ(s.log.front(), "Surface:down");
    s.panel->GetComponent<Image>()->SetRaycastTarget(true);
    s.panel->GetComponent<Image>()->SetEnabled(false);
    s.log.clear();
    s.Tap({540, 960});
    EXPECT_EQ(s.log.front(), "Surface:down");
}

TEST(UiEventRouting, ButtonClicksOnlyWhenInteractableAndReleasedOverIt) {
    RoutingScene s;
    engine::Node* bn = s.Rect("Play", s.canvasNode, {540, 300}, {300, 120});
    // Centred in its parent and of equal size, the label covers the whole button, so every tap on
    // the button hits the label first.
    auto* label = s.Rect("Label", bn, {150, 60}, {300, 120});  // a child target hands the press up
    label->GetComponent<Image>()->SetColor({0, 0, 0, 0});
    auto* button = bn->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    s.Tap({540, 300});
    EXPECT_EQ(clicks, 1);

    s.Press({540, 300});
    s.Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_LT(bn->GetComponent<RectTransform>()->VisualScale(), 1.f);  // press feedback
    s.Release({540, 1500});  // released elsewhere: no click
    s.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FLOAT_EQ(bn->GetComponent<RectTransform>()->VisualScale(), 1.f);

    button->SetInteractable(false);
    s.Tap({540, 300});
    EXPECT_EQ(clicks, 1);
    // Disabling shows in the image's tint, while the image stays a raycast target and goes on
    // shielding the surface.
    EXPECT_EQ(bn->GetComponent<Image>()->Tint(), button->m_DisabledColor);

    button->SetInteractable(true);
    // Placed on the canvas node, the group reaches the button through its ancestors. The button's
    // own flag is true again by now, so only the group can block this tap.
    auto* group = s.canvasNode->AddComponent<CanvasGroup>();
    group->SetInteractable(false);  // a group above switches the button off too
    s.Tap({540, 300});
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);
    s.Tap({540, 300});
    EXPECT_EQ(clicks, 2);
    // The button is still the target, so the surface below never heard of these taps.
    for (const auto& line : s.log) EXPECT_EQ(line.rfind("Surface", 0), std::string::npos) << line;
}

TEST(UiEventRouting, DragGoesToTheDragHandlerAndCancelsThePressOfAnotherElement) {
    RoutingScene s;
    engine::Node* list = s.Rect("List", s.canvasNode, {540, 1500}, {600, 600});
    auto* drag = list->AddComponent<Dragger>();
    drag->log = &s.log;
    engine::Node* item = s.Rect("Item", list, {300, 300}, {200, 100});
    // The item handles presses but not drags, so a drag that starts on it has to go to its parent,
    // the list.
    item->AddComponent<Recorder>()->log = &s.log;
    s.Press({540, 1500});
    s.Frame();
    s.Move({540, 1504});  // below the threshold: still a press
    s.Frame();
    s.Move({540, 1560});
    s.Frame();
    s.Move({540, 1600});
    s.Frame();
    s.Release({540, 1600});
    s.Frame();
    // The item gets its up before the drag begins, and no click follows although the pointer is
    // still inside the list at the end.
    EXPECT_EQ(s.log, (std::vector<std::string>{"Item:down", "Item:up", "List:begin", "List:end"}));
    // The moves from 1504 to 1560 and on to 1600 add 56 + 40 = 96. The first 4 units, below the
    // threshold, never reach OnDrag.
    EXPECT_NEAR(drag->total.y, 96.f, 1e-3f);  // movement since the press, excluding nothing
}

TEST(UiEventRouting, EachPointerKeepsItsOwnPress) {
    RoutingScene s;
    s.Press({540, 960}, 0);
    s.Press({100, 100}, 1);
    s.Frame();
    // The pointers swap places before release. Each up still goes to the element its own pointer
    // pressed, and neither clicks because both end over the other element.
    s.Release({100, 100}, 0);
    s.Release({540, 960}, 1);
    s.Frame();
    EXPECT_EQ(s.log, (std::vector<std::string>{"Panel:down", "Surface:down", "Panel:up", "Surface:up"}));
}

}  // namespace
