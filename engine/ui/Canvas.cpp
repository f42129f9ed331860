/*
 * Keeps one program-wide list of enabled canvases and works out their draw order and sizes.
 * Enabling a canvas adds it to the list with a fresh serial, disabling erases it, and
 * ActiveCanvases filters and sorts a copy on demand. No size is cached: each rectangle comes from
 * the current platform screen and the scaler on the same node, so a resize shows at the next call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasScaler.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(Canvas)

namespace {
// Enabled canvases; entries are removed when a canvas is disabled (destruction disables first).
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> list;
    return list;
}
std::uint64_t g_enableSerial = 0;
}  // namespace

void Canvas::Serialize(Archive& a) { a("m_SortOrder", m_SortOrder); }

void Canvas::OnEnable() {
    // The serial is renewed on each enable, so switching a canvas off and on moves it above others
    // with the same sort order.
    m_enableSerial = ++g_enableSerial;
    auto& list = registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() { std::erase(registry(), this); }

float Canvas::ScaleFactor() const {
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) return scaler->ScaleFactor();
    return 1.f;
}

glm::vec2 Canvas::ScreenSize() {
    if (auto* p = Platform::Current()) {
        glm::ivec2 s = p->ScreenSize();
        if (s.x > 0 && s.y > 0) return glm::vec2(s);
    }
    return {540.f, 960.f};
}

UiRect Canvas::CanvasRect() const {
    // With the 540x960 fallback screen and a scale of 0.5, the canvas measures 1080x1920 units.
    glm::vec2 size = ScreenSize() / ScaleFactor();
    return {0.f, 0.f, size.x, size.y};
}

UiRect Canvas::SafeAreaRect() const {
    float s = ScaleFactor();
    if (auto* p = Platform::Current()) {
        ScreenRect r = p->SafeArea();
        return {r.x / s, r.y / s, r.width / s, r.height / s};
    }
    return CanvasRect();
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : registry()) {
        if (!c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
        // The search starts at the parent, so a canvas cannot find itself and count as nested.
        Node* parent = c->GetNode()->Parent();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;  // nested: drawn by its root
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->m_SortOrder != b->m_SortOrder) return a->m_SortOrder < b->m_SortOrder;
        return a->m_enableSerial < b->m_enableSerial;
    });
    return out;
}

}  // namespace engine::ui
