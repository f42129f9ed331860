/*
 * Follows each pointer from press to release and calls the handlers on the nodes it involves. A
 * press ray-casts once and stores the nodes that will take the press, click and drag; later events
 * for that pointer id use this stored state instead of searching again, except that a release
 * ray-casts once more to decide the click. Moves without a stored press are ignored. Handlers run
 * in the middle of these steps and may change nodes or pointers, so the order of state changes and
 * calls matters.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine::ui {

namespace {

template <class T>
bool hasHandler(const Node* node) {
    for (auto& c : node->Components())
        if (c->IsActiveAndEnabled() && !c->IsDestroyRequested() && dynamic_cast<T*>(c.get())) return true;
    return false;
}

// The first node from `from` upwards with a live handler of type T.
template <class T>
Node* handlerNode(Node* from) {
    for (Node* n = from; n; n = n->Parent())
        if (n->ActiveInHierarchy() && hasHandler<T>(n)) return n;
    return nullptr;
}

// Calls every live handler of type T on the node; handlers may deactivate or destroy things.
template <class T, class F>
void execute(Node* node, F&& call) {
    if (!node || !node->ActiveInHierarchy()) return;
    // Handles are gathered first so that handlers can change the node's component list without
    // disturbing this loop. Each target is checked again just before its call, because an earlier
    // handler may have disabled or destroyed it.
    std::vector<Handle<Component>> targets;
    for (auto& c : node->Components())
        if (dynamic_cast<T*>(c.get())) targets.emplace_back(c.get());
    for (auto& h : targets) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
        call(*dynamic_cast<T*>(c));
    }
}

}  // namespace

std::vector<Graphic*> UiEventSystem::RaycastAll(glm::vec2 screen) {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        CanvasWalker::Walk(*canvas, [&](const UiNodeState& state) {
            if (!state.blocksRaycasts) return;
            for (auto* g : state.node->GetComponents<Graphic>())
                if (g->IsActiveAndEnabled() && g->RaycastTarget() && g->HitTest(screen, state)) hits.push_back(g);
        });
    }
    // Drawn last is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* UiEventSystem::RaycastTop(glm::vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool UiEventSystem::IsPointerPressingUi(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    // A press on empty space is stored too, so finding an entry is not enough. The drag is tested
    // as well because a drag that takes over clears the press.
    return it != m_pointers.end() && (it->second.press || it->second.drag);
}

void UiEventSystem::DispatchInput() {
    Platform* p = Platform::Current();
    if (!p) return;
    // Copied: handlers may inject events, which only join the next frame.
    std::vector<PointerEvent> events = p->GetInput().FrameEvents();
    for (const auto& e : events) Process(e);
}

void UiEventSystem::Process(const PointerEvent& e) {
    switch (e.type) {
        case PointerEvent::Type::Down: down(e); break;
        case PointerEvent::Type::Move: move(e); break;
        case PointerEvent::Type::Up: up(e, false); break;
        case PointerEvent::Type::Cancel: up(e, true); break;
    }
}

PointerEventData UiEventSystem::dataFor(const PointerState& s, const PointerEvent& e, Node* hit) const {
    PointerEventData d;
    d.pointerId = e.pointerId;
    d.position = e.position;
    d.pressPosition = s.pressPosition;
    // Measured from the last handled event, not from the press: from (100, 100) to (104, 98) gives
    // (4, -2).
    d.delta = e.position - s.lastPosition;
    d.pressNode = s.press.Get();
    d.hitNode = hit;
    d.dragging = s.dragging;
    return d;
}

void UiEventSystem::down(const PointerEvent& e) {
    // The old press ends as cancelled, so its element still gets the release and any running drag
    // its end, but no click follows.
    if (m_pointers.count(e.pointerId)) up(e, true);  // a press whose end we never saw
    Graphic* top = RaycastTop(e.position);
    Node* hit = top ? top->GetNode() : nullptr;
    PointerState s;
    s.pressPosition = s.lastPosition = e.position;
    if (hit) {
        Node* press = handlerNode<IPointerDownHandler>(hit);
        s.click = handlerNode<IPointerClickHandler>(hit);
        // An element that handles only clicks still becomes the pressed node, so it counts as
        // holding the pointer and can receive the release.
        s.press = press ? press : s.click.Get();
        s.drag = handlerNode<IDragHandler>(hit);
        s.eligibleForClick = s.click.Get() != nullptr;
    }
    // Stored before the handlers run, so that IsPointerPressingUi already reports this press when
    // they ask.
    m_pointers[e.pointerId] = s;
    PointerEventData d = dataFor(s, e, hit);
    execute<IPointerDownHandler>(s.press.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void UiEventSystem::move(const PointerEvent& e) {
    auto it = m_pointers.find(e.pointerId);
    if (it == m_pointers.end()) return;  // hovering without a press
    PointerState& s = it->second;
    // The distance is taken straight from the press point, so slow movement adds up over several
    // events. With a threshold of 10, a press at (0, 0) starts dragging at (6, 8).
    if (!s.dragging && s.drag && glm::length(e.position - s.pressPosition) >= m_dragThreshold) {
        s.dragging = true;
        PointerEventData d = dataFor(s, e, nullptr);
        // The drag takes over from the pressed element when they differ: it is released, no click.
        if (s.press && s.press.Get() != s.drag.Get()) {
            Node* press = s.press.Get();
            s.press = nullptr;
            s.eligibleForClick = false;
            execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        }
        // The release above still carried the old pressed node; the drag's data must show the
        // press as it is now, null if the drag took over.
        d.pressNode = s.press.Get();
        d.dragging = true;
        execute<IBeginDragHandler>(s.drag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    // The move that starts a drag also falls through to here, so OnBeginDrag is followed by a
    // first OnDrag with the same delta.
    if (s.dragging) {
        PointerEventData d = dataFor(s, e, nullptr);
        execute<IDragHandler>(s.drag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
    // The handlers above may have released this pointer; look it up again.
    auto again = m_pointers.find(e.pointerId);
    if (again != m_pointers.end()) again->second.lastPosition = e.position;
}

void UiEventSystem::up(const PointerEvent& e, bool cancelled) {
    auto it = m_pointers.find(e.pointerId);
    if (it == m_pointers.end()) return;
    // The state is copied and its entry erased before any handler runs, so handlers see the
    // pointer as released.
    PointerState s = it->second;
    m_pointers.erase(it);
    Graphic* top = cancelled ? nullptr : RaycastTop(e.position);
    Node* hit = top ? top->GetNode() : nullptr;
    PointerEventData d = dataFor(s, e, hit);
    execute<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (!cancelled && s.eligibleForClick && hit) {
        // Click handlers are compared rather than the graphics hit, so pressing one child of a
        // button and releasing over another still clicks.
        Node* releaseClick = handlerNode<IPointerClickHandler>(hit);
        if (releaseClick && releaseClick == s.click.Get())
            execute<IPointerClickHandler>(releaseClick, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // Sent after the release and click, and on cancel too, so the drag handler can finish what it
    // began.
    if (s.dragging) execute<IEndDragHandler>(s.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

}  // namespace engine::ui
