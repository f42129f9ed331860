#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvasSystem.h"

using engine::ui::Sprite;
using engine::ui::SpriteAtlas;
using UiImage = engine::ui::Image;

namespace {

// A picture whose every pixel is different, so a misplaced copy shows.
engine::Bitmap patterned(int w, int h, int seed) {
    engine::Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y, {static_cast<std::uint8_t>(x * 7 + seed), static_cast<std::uint8_t>(y * 13 + seed * 3),
                           static_cast<std::uint8_t>(seed), static_cast<std::uint8_t>(255 - seed)});
    return img;
}

glm::ivec4 padded(const SpriteAtlas::Slot& s) {
    const int p = SpriteAtlas::kPadding;
    return {s.rect.x - p, s.rect.y - p, s.rect.z + 2 * p, s.rect.w + 2 * p};
}

bool rectsOverlap(glm::ivec4 a, glm::ivec4 b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// Whether the slot's pixels in its page equal the picture, and its padding repeats the edges.
::testing::AssertionResult readsBack(const SpriteAtlas& atlas, const SpriteAtlas::Slot& s, const engine::Bitmap& pic) {
    const engine::Bitmap* page = atlas.PageImage(s.page);
    if (!page) return ::testing::AssertionFailure() << "no page " << s.page;
    const int p = SpriteAtlas::kPadding;
    for (int y = -p; y < pic.height + p; ++y)
        for (int x = -p; x < pic.width + p; ++x) {
            glm::u8vec4 want = pic.At(std::clamp(x, 0, pic.width - 1), std::clamp(y, 0, pic.height - 1));
            if (page->At(s.rect.x + x, s.rect.y + y) != want)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of the slot at " << s.rect.x << ","
                                                     << s.rect.y << " on page " << s.page;
        }
    return ::testing::AssertionSuccess();
}

TEST(SpriteAtlas, TwoSpritesShareOnePageAndTheirUvRectsDoNotOverlap) {
    auto a = Sprite::RoundedRect(96, 64, 20);
    auto b = Sprite::Circle(80, {1, 0, 0, 1});
    ASSERT_TRUE(a->InAtlas());
    ASSERT_TRUE(b->InAtlas());
    EXPECT_EQ(a->Texture(), b->Texture());
    EXPECT_NE(a->Texture(), &a->Pixels());
    EXPECT_EQ(a->TextureVersion(), b->TextureVersion());
    glm::vec4 ua = a->UvRect(), ub = b->UvRect();
    for (glm::vec4 u : {ua, ub}) {
        EXPECT_GE(u.x, 0.f);
        EXPECT_GE(u.y, 0.f);
        EXPECT_LE(u.z, 1.f);
        EXPECT_LE(u.w, 1.f);
    }
    bool apart = ua.z <= ub.x || ub.z <= ua.x || ua.w <= ub.y || ub.w <= ua.y;
    EXPECT_TRUE(apart) << ua.x << " " << ua.y << " " << ua.z << " " << ua.w << " / " << ub.x << " " << ub.y << " " << ub.z
                       << " " << ub.w;
    // The rectangles cover exactly the sprite's pixels, which the page holds.
    const engine::Bitmap* page = a->Texture();
    EXPECT_NEAR((ua.z - ua.x) * page->width, 96.f, 1e-3f);
    EXPECT_NEAR((ua.w - ua.y) * page->height, 64.f, 1e-3f);
    int x0 = static_cast<int>(std::lround(ub.x * page->width)), y0 = static_cast<int>(std::lround(ub.y * page->height));
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 80; x += 5) ASSERT_EQ(page->At(x0 + x, y0 + y), b->Pixels().At(x, y)) << x << "," << y;
}

TEST(SpriteAtlas, PacksPicturesWithoutOverlapAndOpensAPageWhenFull) {
    // Sizes in pixels: many small ones, a few tall and wide ones, in an order that mixes shelves.
    const std::vector<glm::ivec2> sizes = {{10, 10}, {30, 12}, {8, 40}, {50, 50}, {12, 12}, {60, 20}, {3, 3},   {20, 60},
                                           {11, 9},  {40, 40}, {1, 1},  {25, 30}, {9, 14},  {60, 60}, {14, 9}, {33, 7},
                                           {7, 33},  {18, 18}, {45, 5}, {5, 45},  {22, 22}, {16, 50}, {50, 16}};
    // Twice the list: more than one 128x256 page holds, and the first page grows on the way.
    SpriteAtlas atlas(128, 256, 60);
    std::vector<SpriteAtlas::Slot> slots;
    std::vector<engine::Bitmap> pics;
    std::vector<int> heights;
    for (std::size_t i = 0; i < 2 * sizes.size(); ++i) {
        glm::ivec2 size = sizes[i % sizes.size()];
        pics.push_back(patterned(size.x, size.y, static_cast<int>(i)));
        slots.push_back(atlas.Add(pics.back()));
        ASSERT_TRUE(slots.back().Valid()) << "picture " << i;
        heights.push_back(atlas.PageImage(0)->height);
    }
    EXPECT_GT(atlas.PageCount(), 1);
    EXPECT_LT(heights.front(), heights.back());
    int live = 0;
    for (int p = 0; p < atlas.PageCount(); ++p) live += atlas.LiveCount(p);
    EXPECT_EQ(live, static_cast<int>(pics.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const engine::Bitmap* page = atlas.PageImage(slots[i].page);
        glm::ivec4 r = padded(slots[i]);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.z, page->width);
        EXPECT_LE(r.y + r.w, page->height);
        // Pictures start on the alignment, so the page's mip levels average their own pixels.
        EXPECT_EQ(slots[i].rect.x % SpriteAtlas::kAlign, 0);
        EXPECT_EQ(slots[i].rect.y % SpriteAtlas::kAlign, 0);
        for (std::size_t j = 0; j < i; ++j)
            if (slots[j].page == slots[i].page) {
                EXPECT_FALSE(rectsOverlap(r, padded(slots[j]))) << i << " and " << j;
            }
        // Growing pages keep earlier pictures where they were.
        EXPECT_TRUE(readsBack(atlas, slots[i], pics[i])) << "picture " << i;
    }
}

TEST(SpriteAtlas, RefusesPicturesLargerThanTheLimitAndEmptyOnes) {
    SpriteAtlas atlas(256, 256, 64);
    EXPECT_FALSE(atlas.Add(engine::Bitmap(65, 10)).Valid());
    EXPECT_FALSE(atlas.Add(engine::Bitmap(10, 65)).Valid());
    EXPECT_FALSE(atlas.Add(engine::Bitmap()).Valid());
    EXPECT_TRUE(atlas.Add(engine::Bitmap(64, 64)).Valid());

    auto huge = Sprite::RoundedRect(SpriteAtlas::kMaxSide + 1, 40, 10);
    EXPECT_FALSE(huge->InAtlas());
    EXPECT_EQ(huge->Texture(), &huge->Pixels());
    EXPECT_EQ(huge->UvRect(), glm::vec4(0, 0, 1, 1));
}

TEST(SpriteAtlas, ReleasedRectsAreReusedUpdatesStayInPlaceAndAnEmptyPageStartsOver) {
    SpriteAtlas atlas(128, 128, 60);
    auto s1 = atlas.Add(patterned(20, 20, 1));
    auto s2 = atlas.Add(patterned(20, 20, 2));
    auto s3 = atlas.Add(patterned(30, 10, 3));
    EXPECT_EQ(atlas.LiveCount(0), 3);

    std::uint32_t v = atlas.PageVersion(0);
    engine::Bitmap again = patterned(20, 20, 9);
    EXPECT_TRUE(atlas.Update(s2, again));
    EXPECT_GT(atlas.PageVersion(0), v);
    EXPECT_TRUE(readsBack(atlas, s2, again));
    EXPECT_TRUE(readsBack(atlas, s1, patterned(20, 20, 1)));
    EXPECT_FALSE(atlas.Update(s2, patterned(21, 20, 9)));  // another size needs another place

    atlas.Release(s2);
    EXPECT_EQ(atlas.LiveCount(0), 2);
    auto s4 = atlas.Add(patterned(18, 19, 4));
    EXPECT_EQ(s4.page, 0);
    EXPECT_TRUE(rectsOverlap(padded(s4), padded(s2))) << "the freed rectangle was not reused";
    EXPECT_TRUE(readsBack(atlas, s4, patterned(18, 19, 4)));

    atlas.Release(s1);
    atlas.Release(s3);
    atlas.Release(s4);
    EXPECT_EQ(atlas.LiveCount(0), 0);
    auto fresh = atlas.Add(patterned(40, 40, 5));
    EXPECT_EQ(fresh.page, 0);
    EXPECT_EQ(fresh.rect.x, SpriteAtlas::kPadding);
    EXPECT_EQ(fresh.rect.y, SpriteAtlas::kPadding);
    EXPECT_FALSE(rectsOverlap(padded(fresh), padded(s3)));
    EXPECT_EQ(atlas.PageImage(0)->At(s3.rect.x + 5, s3.rect.y + 5).a, 0) << "old pictures were not cleared";
}

TEST(SpriteAtlas, RebuiltSpritesKeepTheirSlotAtOneSizeMoveAtAnotherAndFreeItWhenDestroyed) {
    SpriteAtlas& shared = SpriteAtlas::Shared();
    auto s = Sprite::RoundedRect(70, 50, 12, {0, 1, 0, 1});
    ASSERT_TRUE(s->InAtlas());
    glm::vec4 uv = s->UvRect();
    std::uint32_t version = s->TextureVersion();
    s->m_Color = {0, 0, 1, 1};
    s->Build();
    EXPECT_EQ(s->UvRect(), uv);
    EXPECT_NE(s->TextureVersion(), version);
    const engine::Bitmap* page = s->Texture();
    int x = static_cast<int>(std::lround((uv.x + uv.z) * 0.5f * page->width));
    int y = static_cast<int>(std::lround((uv.y + uv.w) * 0.5f * page->height));
    EXPECT_EQ(page->At(x, y), glm::u8vec4(0, 0, 255, 255));  // the page holds the new colour

    s->m_Width = 90;
    s->Build();
    EXPECT_TRUE(s->InAtlas());
    EXPECT_NEAR((s->UvRect().z - s->UvRect().x) * s->Texture()->width, 90.f, 1e-3f);

    int pageIndex = -1;
    for (int p = 0; p < shared.PageCount(); ++p)
        if (shared.PageImage(p) == s->Texture()) pageIndex = p;
    ASSERT_GE(pageIndex, 0);
    int live = shared.LiveCount(pageIndex);
    s.reset();
    EXPECT_EQ(shared.LiveCount(pageIndex), live - 1);

    // A copy never shares the original's slot: it gets one of its own.
    auto original = Sprite::Circle(40);
    ASSERT_TRUE(original->InAtlas());
    Sprite copy(*original);
    EXPECT_TRUE(copy.InAtlas());
    EXPECT_NE(copy.UvRect(), original->UvRect());
    EXPECT_TRUE(original->InAtlas());
}

// Every graphic draws in its own colour, so that the output tells which graphic each vertex is.
int graphicOf(const engine::UiVertex& v) { return static_cast<int>(std::lround(v.color.r * 1000.f)); }

// Layouts of overlapping images from a few textures, with the order each pair of overlapping
// images must keep: whatever the regrouping, the later sibling's triangles all come after.
TEST(UiCanvasBatching, OverlappingGraphicsKeepTheirOrderWhateverTheTextures) {
    auto atlasA = Sprite::RoundedRect(64, 64, 16);
    auto atlasB = Sprite::Ring(64, 10);
    auto ownA = Sprite::RoundedRect(SpriteAtlas::kMaxSide + 10, 40, 8);
    auto ownB = Sprite::Circle(SpriteAtlas::kMaxSide + 20);
    Sprite* sprites[5] = {atlasA.get(), atlasB.get(), ownA.get(), ownB.get(), nullptr};
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        tt_test::UiTestScene scene({1080, 1920});
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(0.f, 1000.f), size(20.f, 400.f);
        std::uniform_int_distribution<int> pick(0, 4);
        struct Placed {
            glm::vec2 min, max;
        };
        std::vector<Placed> placed;
        int inOrderCommands = 0;
        const engine::Bitmap* previous = reinterpret_cast<const engine::Bitmap*>(1);
        for (int i = 0; i < 60; ++i) {
            glm::vec2 c(pos(rng), pos(rng) * 1.8f), sz(size(rng), size(rng));
            engine::Node* n = scene.Rect("Item", scene.canvasNode, c, sz);
            auto* img = n->GetComponent<UiImage>();
            Sprite* sprite = sprites[pick(rng)];
            img->SetSprite(sprite);
            const engine::Bitmap* texture = sprite ? sprite->Texture() : nullptr;
            inOrderCommands += texture != previous ? 1 : 0;
            previous = texture;
            if (i % 3 == 0) img->SetType(UiImage::eType::Sliced);
            img->SetColor({(i + 1) / 1000.f, 1, 1, 1});
            placed.push_back({c - sz * 0.5f, c + sz * 0.5f});
        }
        engine::UiDrawList list;
        engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
        // First and last place in the drawn index order of each graphic's triangles.
        std::vector<int> first(61, 1 << 30), last(61, -1);
        for (std::size_t k = 0; k < list.indices.size(); ++k) {
            int g = graphicOf(list.vertices[list.indices[k]]);
            ASSERT_GE(g, 1);
            ASSERT_LE(g, 60);
            first[g] = std::min(first[g], static_cast<int>(k));
            last[g] = std::max(last[g], static_cast<int>(k));
        }
        std::size_t covered = 0;
        for (const auto& c : list.commands) covered += c.indexCount;
        EXPECT_EQ(covered, list.indices.size());
        int pairs = 0;
        for (int a = 0; a < 60; ++a)
            for (int b = a + 1; b < 60; ++b) {
                const Placed &pa = placed[a], &pb = placed[b];
                bool overlap = pa.min.x < pb.max.x && pb.min.x < pa.max.x && pa.min.y < pb.max.y && pb.min.y < pa.max.y;
                if (!overlap) continue;
                ++pairs;
                EXPECT_LT(last[a + 1], first[b + 1]) << "seed " << seed << ": image " << a << " drawn over " << b;
            }
        EXPECT_GT(pairs, 20) << "the layout should overlap a lot";
        // The regrouping pays: fewer commands than drawing in hierarchy order.
        EXPECT_LT(static_cast<int>(list.commands.size()), inOrderCommands) << "seed " << seed;
    }
}

// Sprites join the atlas when first drawn. Quads made before a later sprite joined would carry
// the page's old version (and old coordinates if the page grew), so the build goes again.
TEST(UiCanvasBatching, SpritesJoinTheAtlasWhenFirstDrawnAndEveryQuadSeesTheFinalPage) {
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    tt_test::UiTestScene scene({1080, 1920});
    engine::Node* second = scene.runtime.GetScene().CreateNode("Second canvas");
    second->AddComponent<engine::ui::Canvas>()->SetSortOrder(1);
    auto a = Sprite::RoundedRect(300, 300, 40);
    auto b = Sprite::RoundedRect(310, 310, 40);
    auto c = Sprite::Circle(320);
    std::uint64_t before = atlas.Changes();
    auto d = Sprite::Circle(330);
    EXPECT_EQ(atlas.Changes(), before) << "a sprite nobody draws takes no atlas room";
    scene.Rect("A", scene.canvasNode, {300, 300}, {200, 200})->GetComponent<UiImage>()->SetSprite(a.get());
    scene.Rect("B", scene.canvasNode, {700, 300}, {200, 200})->GetComponent<UiImage>()->SetSprite(b.get());
    scene.Rect("C", second, {300, 900}, {200, 200})->GetComponent<UiImage>()->SetSprite(c.get());

    auto checkFinal = [&](const engine::UiDrawList& list, std::size_t quads) {
        ASSERT_EQ(list.vertices.size(), 4 * quads);
        for (const auto& cmd : list.commands) {
            ASSERT_TRUE(a->InAtlas());
            ASSERT_EQ(cmd.texture, a->Texture());
            EXPECT_EQ(cmd.textureVersion, a->TextureVersion());
        }
        // A's quad samples A where the page now holds it: corners 0 (bottom-left) and 2 (top-right).
        glm::vec4 uv = a->UvRect();
        for (auto [vertex, want] : {std::pair{0, glm::vec2(uv.x, uv.w)}, std::pair{2, glm::vec2(uv.z, uv.y)}}) {
            EXPECT_NEAR(list.vertices[vertex].uv.x, want.x, 1e-6f) << "vertex " << vertex;
            EXPECT_NEAR(list.vertices[vertex].uv.y, want.y, 1e-6f) << "vertex " << vertex;
        }
    };
    engine::UiDrawList one;
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, one);
    checkFinal(one, 2);
    // Across canvases: the second canvas's new sprite changes the page under the first's quads.
    engine::ui::UiCanvasSystem system;
    engine::UiDrawList all;
    system.BuildUiDrawList(all);
    checkFinal(all, 3);
    EXPECT_EQ(all.commands.size(), 1u);
}

// The screen the UI benchmark draws: 40 panels, each with a sliced button background, a
// radial-filled ring, a label and a plain slot.
TEST(UiCanvasBatching, BenchmarkScreenOf200ElementsDrawsInAFewCommands) {
    tt_test::UiTestScene scene({1080, 1920});
    auto rounded = Sprite::RoundedRect(96, 96, 28);
    auto ring = Sprite::Ring(96, 14);
    for (int p = 0; p < 40; ++p) {
        engine::Node* panel = scene.Rect("Panel", scene.canvasNode, {135.f + 270.f * (p % 4), 96.f + 192.f * (p / 4)},
                                         {250, 170}, false);
        panel->AddComponent<engine::ui::CanvasGroup>();
        engine::Node* bg = panel->CreateChild("Button");
        bg->AddComponent<engine::ui::RectTransform>()->Stretch();
        auto* img = bg->AddComponent<UiImage>();
        img->SetSprite(rounded.get());
        img->SetType(UiImage::eType::Sliced);
        engine::Node* icon = scene.Rect("Ring", panel, {55, 85}, {80, 80});
        auto* ii = icon->GetComponent<UiImage>();
        ii->SetSprite(ring.get());
        ii->SetType(UiImage::eType::Filled);
        ii->SetFillAmount(0.3f + 0.01f * p);
        engine::Node* label = scene.Rect("Label", panel, {165, 85}, {140, 60}, false);
        label->AddComponent<engine::ui::Text>()->SetText("Level " + std::to_string(p + 1));
        scene.Rect("Slot", panel, {225, 145}, {30, 30});
    }
    engine::UiDrawList list;
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
    // Hierarchy order alone alternates four textures per panel: 160 commands.
    EXPECT_LE(list.commands.size(), 20u);
    EXPECT_GE(list.indices.size(), 40u * (9 + 1) * 6) << "every panel's background and slot is drawn";
    // The backgrounds and rings come from one atlas page.
    ASSERT_EQ(rounded->Texture(), ring->Texture());
    std::size_t fromPage = 0;
    for (const auto& c : list.commands)
        if (c.texture == rounded->Texture()) fromPage += c.indexCount;
    EXPECT_GE(fromPage, 40u * 9 * 6);
}

// Renders a sliced, bordered panel offscreen and returns the frame.
struct SlicedPanelRender {
    engine::Runtime runtime;
    engine::SdlPlatform* platform = nullptr;
    engine::RenderSystem* render = nullptr;
    std::unique_ptr<Sprite> panel = Sprite::RoundedRect(96, 96, 30, {1, 0.85f, 0.6f, 1}, 6.f, {0.3f, 0.2f, 0.5f, 1});
    // An opaque neighbour packed next to the panel in the atlas: it must not bleed into it.
    std::unique_ptr<Sprite> neighbour = Sprite::RoundedRect(96, 96, 0, {0, 1, 0, 1});

    bool Start(float scale) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::SdlPlatformOptions options;
        options.windowSize = {400, 400};
        options.hidden = true;
        platform = runtime.AddSystem<engine::SdlPlatform>(options);
        if (!platform->HasGraphics()) return false;
        render = runtime.AddSystem<engine::RenderSystem>(platform);
        runtime.AddSystem<engine::ui::UiCanvasSystem>();
        engine::Node* canvas = runtime.GetScene().CreateNode("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::Node* bg = canvas->CreateChild("Background");
        bg->AddComponent<engine::ui::RectTransform>()->Stretch();
        bg->AddComponent<UiImage>()->SetColor({1, 1, 1, 1});
        engine::Node* n = canvas->CreateChild("Panel");
        auto* rt = n->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition({200, 200});
        rt->SetSizeDelta({300, 220});
        auto* img = n->AddComponent<UiImage>();
        img->SetSprite(panel.get());
        img->SetType(UiImage::eType::Sliced);
        img->SetPixelsPerUnitMultiplier(scale);
        return true;
    }
    engine::Bitmap Frame() {
        runtime.RunFrames(2);
        return render->ReadPixels();
    }
};

TEST(SpriteAtlasRender, SlicedSpriteFromTheAtlasDrawsTheSameCornersAsItsOwnTexture) {
    // Corners at their pixel size, shrunk to half (the page's smaller mip levels show) and grown
    // to double (filtering reads past the sprite's edge, where clamping used to answer).
    for (float scale : {1.f, 2.f, 0.5f}) {
        SlicedPanelRender r;
        if (!r.Start(scale)) GTEST_SKIP() << "no GL context";
        ASSERT_TRUE(r.panel->InAtlas());
        ASSERT_EQ(r.panel->Texture(), r.neighbour->Texture());
        engine::Bitmap fromAtlas = r.Frame();
        ASSERT_FALSE(fromAtlas.Empty());
        // The same pixels as a texture of their own, as sprites were drawn before the atlas.
        r.panel->UseAtlas(&r.panel->Pixels(), 7, {0.f, 0.f, 1.f, 1.f});
        engine::Bitmap own = r.Frame();
        ASSERT_EQ(own.width, fromAtlas.width);

        // The four corner squares of the 300x220 panel centred at (200, 200), rows from the top,
        // each as large as the biggest corner slice (31 sprite pixels doubled) and a margin.
        const int side = 66;
        const glm::ivec2 corners[4] = {{50, 90}, {350 - side, 90}, {50, 310 - side}, {350 - side, 310 - side}};
        int worst = 0, inked = 0;
        for (glm::ivec2 c : corners)
            for (int y = c.y - 4; y < c.y + side; ++y)
                for (int x = c.x - 4; x < c.x + side; ++x) {
                    glm::u8vec4 a = fromAtlas.At(x, y), b = own.At(x, y);
                    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
                    if (b.g < 200) ++inked;  // the purple outline
                    EXPECT_LT(a.g - std::max(a.r, a.b), 40) << "green from the neighbour at " << x << "," << y
                                                            << ", scale " << scale;
                }
        EXPECT_GT(inked, 4 * 30) << "the corners show their outline";
        EXPECT_LE(worst, 3) << "scale " << scale;
    }
}

}  // namespace
