#pragma once
#include <glm/glm.hpp>

namespace engine::ui {

// An axis-aligned rectangle: x, y of its bottom-left corner, then width and height.
struct UiRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    static UiRect FromMinMax(glm::vec2 mn, glm::vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    // Overlap of two rectangles; empty (zero size) when they do not meet.
    static UiRect Intersect(const UiRect& a, const UiRect& b) {
        glm::vec2 mn = glm::max(a.Min(), b.Min());
        glm::vec2 mx = glm::max(mn, glm::min(a.Max(), b.Max()));
        return FromMinMax(mn, mx);
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace engine::ui
