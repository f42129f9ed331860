/*
 * Checks the geometry of partly filled images and the colours that reach the draw list. The radial
 * tests call the fill function directly and measure the triangles it returns, with no scene
 * involved. The others place images in a scene, build the canvas into a draw list and read
 * vertices by index, so they depend on quad order and corner order: 0 is bottom-left, 1
 * bottom-right, 2 top-right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiCanvasSystem.h"

using engine::ui::Image;
using engine::ui::UiRect;

namespace {

// Half the cross product of two edges, with y up. For (0,0), (100,0), (100,100) it gives 0.5 * 100
// * 100 = 5000; swapping two corners gives -5000.
float triangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)); }

// Output of one radial fill: positions and texture coordinates run in parallel, and three
// consecutive indices make a triangle.
struct Fan {
    std::vector<glm::vec2> pos, uv;
    std::vector<std::uint32_t> idx;
    float area = 0.f;  // signed: counter-clockwise is positive
};

Fan radial(float amount, int origin, bool clockwise, UiRect r = {0, 0, 100, 100}) {
    Fan f;
    Image::RadialFill(r, {0, 0, 1, 1}, amount, origin, clockwise, f.pos, f.uv, f.idx);
    // Written as i + 2 < size because size() is unsigned: size() - 2 would wrap round for an empty
    // fill.
    for (std::size_t i = 0; i + 2 < f.idx.size(); i += 3)
        f.area += triangleArea(f.pos[f.idx[i]], f.pos[f.idx[i + 1]], f.pos[f.idx[i + 2]]);
    return f;
}

// Runs each origin in both directions. The 100x100 rectangle has an area of 10000, so a quarter
// fill must measure 2500 wherever the sweep starts.
TEST(UiImageFill, RadialFillCoversTheFractionOfTheRect) {
    struct Case {
        float amount;
        float area;
    } cases[] = {{0.f, 0.f}, {0.25f, 2500.f}, {0.5f, 5000.f}, {1.f, 10000.f}};
    for (int origin = 0; origin < 4; ++origin)
        for (bool cw : {true, false})
            for (auto c : cases) {
                SCOPED_TRACE(testing::Message() << "origin " << origin << " cw " << cw << " amount " << c.amount);
                Fan f = radial(c.amount, origin, cw);
                EXPECT_NEAR(f.area, c.area, 1e-2f);  // positive: every triangle winds counter-clockwise
                for (auto p : f.pos) {
                    EXPECT_GE(p.x, -1e-3f);
                    EXPECT_LE(p.x, 100.f + 1e-3f);
                }
            }
    // The area check would also accept triangles of zero size, so an empty fill is separately
    // required to produce no indices.
    EXPECT_TRUE(radial(0.f, 0, true).idx.empty());
}

TEST(UiImageFill, RadialHalfFillLiesOnTheSideItSweeps) {
    // From the top, clockwise: the right half; counter-clockwise: the left half.
    for (auto p : radial(0.5f, 2, true).pos) EXPECT_GE(p.x, 50.f - 1e-3f);
    for (auto p : radial(0.5f, 2, false).pos) EXPECT_LE(p.x, 50.f + 1e-3f);
    // From the bottom, clockwise a quarter: the bottom-left quadrant.
    for (auto p : radial(0.25f, 0, true).pos) {
        EXPECT_LE(p.x, 50.f + 1e-3f);
        EXPECT_LE(p.y, 50.f + 1e-3f);
    }
    // Texture coordinates follow the positions (v from the top row).
    Fan f = radial(1.f, 0, true, {10, 20, 200, 100});
    // With the rectangle at (10, 20) sized 200x100, x = 110 gives u = 0.5, while the bottom edge y
    // = 20 gives v = 1 and the top edge y = 120 gives v = 0.
    for (std::size_t i = 0; i < f.pos.size(); ++i) {
        EXPECT_NEAR(f.uv[i].x, (f.pos[i].x - 10.f) / 200.f, 1e-4f);
        EXPECT_NEAR(f.uv[i].y, 1.f - (f.pos[i].y - 20.f) / 100.f, 1e-4f);
    }
}

TEST(UiImageFill, HorizontalAndVerticalFillsShrinkTheQuadFromTheOrigin) {
    tt_test::UiTestScene scene({1080, 1920});
    engine::Node* n = scene.Rect("Bar", scene.canvasNode, {540, 960}, {400, 100});
    auto* img = n->GetComponent<Image>();
    img->SetType(Image::eType::Filled);
    img->SetFillMethod(Image::eFillMethod::Horizontal);
    img->SetFillAmount(0.25f);
    engine::UiDrawList list;
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // The bar is 400 wide and centred at 540, so it spans 340 to 740. A quarter from the left ends
    // at 440, and the texture is cut at u = 0.25 rather than squeezed.
    EXPECT_NEAR(list.vertices[0].position.x, 340.f, 1e-3f);
    EXPECT_NEAR(list.vertices[1].position.x, 440.f, 1e-3f);
    EXPECT_NEAR(list.vertices[1].uv.x, 0.25f, 1e-5f);
    img->SetFillOrigin(1);  // from the right
    // Cleared before each rebuild so that vertex 0 belongs to the new quad.
    list.Clear();
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
    // From the right the last quarter remains: x from 640 to 740, with u starting at 0.75.
    EXPECT_NEAR(list.vertices[0].position.x, 640.f, 1e-3f);
    EXPECT_NEAR(list.vertices[0].uv.x, 0.75f, 1e-5f);
    img->SetFillMethod(Image::eFillMethod::Vertical);
    img->SetFillOrigin(0);
    img->SetFillAmount(0.5f);
    list.Clear();
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
    // Half of the bar's height of 100, measured from the bottom-left to the top-right corner.
    EXPECT_NEAR(list.vertices[2].position.y - list.vertices[0].position.y, 50.f, 1e-3f);
    img->SetFillAmount(0.f);
    list.Clear();
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
    EXPECT_TRUE(list.vertices.empty());
}

TEST(UiImageDraw, GroupAlphaMultipliesDownAndHiddenElementsAddNothing) {
    tt_test::UiTestScene scene({1080, 1920});
    engine::Node* panel = scene.Rect("Panel", scene.canvasNode, {540, 960}, {400, 400});
    panel->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0.5f);
    engine::Node* inner = scene.Rect("Inner", panel, {200, 200}, {100, 100});
    inner->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0.5f);
    inner->GetComponent<Image>()->SetColor({1, 0, 0, 0.8f});
    engine::UiDrawList list;
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
    ASSERT_EQ(list.vertices.size(), 8u);
    // The parent is drawn first, so vertices 0 to 3 are the panel and 4 to 7 the inner image. The
    // inner alpha is 0.5 (panel group) * 0.5 (own group) * 0.8 (colour) = 0.2.
    EXPECT_NEAR(list.vertices[0].color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(list.vertices[4].color.a, 0.2f, 1e-5f);
    inner->SetActive(false);
    list.Clear();
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
    EXPECT_EQ(list.vertices.size(), 4u);
    // Plain-colour quads batch into one command.
    EXPECT_EQ(list.commands.size(), 1u);
}

}  // namespace
