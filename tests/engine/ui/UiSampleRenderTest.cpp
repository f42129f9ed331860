/*
 * Builds a complete sample screen from the real UI components, renders it offscreen through SDL
 * and GL, and checks the colour of a few pixels. SampleScreen makes its sprites first and then the
 * node tree under one canvas, using small helpers that each create or configure one piece. The
 * test adds the platform, render and UI systems, runs two frames and reads the picture back. Its
 * sample points are in a 540x960 space, half the canvas's 1080x1920 units, so a point doubles to
 * give a canvas position.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvasSystem.h"
#include "engine/ui/UiEventSystem.h"

namespace ui = engine::ui;

namespace {

// Unpacks 0xRRGGBB into channels from 0 to 1; 0xFDF3E7 gives 253/255, 243/255 and 231/255, about
// 0.99, 0.95 and 0.91.
glm::vec4 hex(unsigned rgb, float a = 1.f) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}

// Builds the sample screen: a panel with a title, two rounded buttons with icons and labels,
// a round settings button, a progress bar with its label and a radial timer.
struct SampleScreen {
    // Owns the sprites that the images refer to by plain pointer, so it has to outlive the frames
    // that draw them. Holding them by unique_ptr keeps those pointers valid when the vector grows.
    std::vector<std::unique_ptr<ui::Sprite>> sprites;
    engine::Node* canvasNode = nullptr;

    ui::Sprite* keep(std::unique_ptr<ui::Sprite> s) {
        sprites.push_back(std::move(s));
        return sprites.back().get();
    }
    // Both anchors are the same point of the parent, so the size delta is the full size and the
    // position is an offset from that point. Anchor {1, 1} with {-110, -110} means 110 units in
    // from the top right corner.
    engine::Node* rect(engine::Node* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        engine::Node* n = parent->CreateChild(name);
        auto* rt = n->AddComponent<ui::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return n;
    }
    // Slicing is the default because the rounded sprites are stretched to many sizes and their
    // corners must keep their shape. Circles and rings pass false, as they have no straight edges
    // to stretch.
    ui::Image* image(engine::Node* n, ui::Sprite* s, glm::vec4 color, bool sliced = true) {
        auto* img = n->AddComponent<ui::Image>();
        img->SetSprite(s);
        img->SetColor(color);
        if (sliced) img->SetType(ui::Image::eType::Sliced);
        return img;
    }
    ui::Text* text(engine::Node* n, const std::string& s, float size, glm::vec4 color) {
        auto* t = n->AddComponent<ui::Text>();
        t->SetText(s);
        t->SetFontSize(size);
        t->SetColor(color);
        return t;
    }

    void Build(engine::Scene& scene) {
        const glm::vec4 ink = hex(0x4A4E69);
        // One sprite serves the coin bar, the progress bar, its fill and the level slots, each
        // with its own image colour.
        auto* rounded = keep(ui::Sprite::RoundedRect(128, 128, 40));
        auto* bordered = keep(ui::Sprite::RoundedRect(128, 128, 44, glm::vec4(1.f), 6.f, hex(0xE9DFF5)));
        auto* circle = keep(ui::Sprite::Circle(128));
        auto* ring = keep(ui::Sprite::Ring(128, 18));
        // Fills in the fields by hand to get a vertical gradient, white at the top and slightly
        // grey at the bottom. Build has to come after them, since it turns the fields into pixels.
        auto* shaded = [&] {
            auto s = std::make_unique<ui::Sprite>();
            s->m_Width = s->m_Height = 128;
            s->m_CornerRadius = 40;
            s->m_GradientTop = glm::vec4(1.f);
            s->m_GradientBottom = {0.86f, 0.86f, 0.86f, 1.f};
            s->Build();
            return keep(std::move(s));
        }();

        canvasNode = scene.CreateNode("Canvas");
        canvasNode->AddComponent<ui::Canvas>();
        canvasNode->AddComponent<ui::CanvasScaler>();  // 1080x1920, match width
        // Created before the other children of the canvas, so that everything else is drawn over
        // it.
        engine::Node* bg = canvasNode->CreateChild("Background");
        bg->AddComponent<ui::RectTransform>()->Stretch();
        bg->AddComponent<ui::Image>()->SetColor(hex(0xFDF3E7));

        // Top bar: coins on the left, settings on the right.
        engine::Node* coins = rect(canvasNode, "Coins", {0, 1}, {220, -110}, {320, 110});
        image(coins, rounded, hex(0xFFFFFF));
        engine::Node* coinIcon = rect(coins, "Icon", {0, 0.5f}, {60, 0}, {80, 80});
        image(coinIcon, circle, hex(0xFFD6A5), false);
        text(rect(coinIcon, "Glyph", {0.5f, 0.5f}, {0, 0}, {80, 80}), "\xEF\x80\x85", 44, hex(0xE09F3E));  // star
        text(rect(coins, "Amount", {0.5f, 0.5f}, {40, 0}, {180, 100}), "1.2K", 52, ink);
        engine::Node* settings = rect(canvasNode, "Settings", {1, 1}, {-110, -110}, {120, 120});
        image(settings, circle, hex(0xBDE0FE), false);
        settings->AddComponent<ui::Button>();
        text(rect(settings, "Cog", {0.5f, 0.5f}, {0, 0}, {120, 120}), "\xEF\x80\x93", 64, hex(0xFFFFFF));

        // The panel.
        engine::Node* panel = rect(canvasNode, "Panel", {0.5f, 0.5f}, {0, 60}, {860, 1080});
        image(panel, bordered, hex(0xFFFFFF));
        auto* title = text(rect(panel, "Title", {0.5f, 1}, {0, -120}, {760, 140}), "Level 12", 92, ink);
        title->SetEffect(ui::Text::eEffect::Shadow, hex(0xC9ADA7, 0.6f), {0, -5});
        text(rect(panel, "Subtitle", {0.5f, 1}, {0, -250}, {700, 120}), "Sort every item into the box of its colour",
             40, hex(0x9A8C98));

        // Progress bar with its label.
        engine::Node* bar = rect(panel, "Progress", {0.5f, 1}, {0, -410}, {640, 56});
        image(bar, rounded, hex(0xF2E9E4));
        engine::Node* fill = bar->CreateChild("Fill");
        // The size stays zero because the slider decides how much of the bar is covered: a value
        // of 0.65 fills about 416 of the 640 units.
        fill->AddComponent<ui::RectTransform>()->SetSizeDelta({0, 0});
        image(fill, rounded, hex(0xFFAFCC));
        auto* slider = bar->AddComponent<ui::Slider>();
        slider->SetFillRect(fill->GetComponent<ui::RectTransform>());
        // The bar only displays progress, so input must not move it.
        slider->SetInteractable(false);
        slider->SetValue(0.65f);
        text(rect(bar, "Label", {0.5f, 0.5f}, {0, 0}, {600, 56}), "13 / 20", 34, ink);

        // Radial timer with its number.
        engine::Node* timerBack = rect(panel, "TimerBack", {0.5f, 0.5f}, {0, -20}, {220, 220});
        image(timerBack, ring, hex(0xF2E9E4), false);
        // Lies exactly over the pale ring and is drawn after it, so the 30 percent it leaves
        // unfilled shows the ring behind.
        engine::Node* timer = rect(panel, "Timer", {0.5f, 0.5f}, {0, -20}, {220, 220});
        auto* ti = image(timer, ring, hex(0xA0C4FF), false);
        ti->SetType(ui::Image::eType::Filled);
        ti->SetFillOrigin(2);
        ti->SetFillAmount(0.7f);
        text(rect(timer, "Seconds", {0.5f, 0.5f}, {0, 0}, {200, 200}), "0:42", 56, ink);

        // Buttons: play (with a play icon) and restart.
        auto makeButton = [&](const char* name, glm::vec2 pos, glm::vec4 color, const char* icon, const char* label) {
            // Anchored to the bottom edge of the panel, which is at y 480 on the canvas (centre
            // 1020 less half of 1080). An offset of 330 therefore puts the centre of Play at y
            // 810.
            engine::Node* b = rect(panel, name, {0.5f, 0}, pos, {600, 150});
            image(b, shaded, color);
            b->AddComponent<ui::Button>();
            text(rect(b, "Icon", {0, 0.5f}, {90, 0}, {100, 100}), icon, 60, hex(0xFFFFFF));
            auto* t = text(rect(b, "Label", {0.5f, 0.5f}, {40, 0}, {420, 130}), label, 64, hex(0xFFFFFF));
            t->SetEffect(ui::Text::eEffect::Outline, hex(0x000000, 0.12f), {2, 2});
        };
        makeButton("Play", {0, 330}, hex(0x80CFA9), "\xEF\x81\x8B", "PLAY");
        makeButton("Retry", {0, 150}, hex(0xB8B8FF), "\xEF\x80\x9E", "RETRY");

        // Bottom row: level slots, done ones ticked, the current one highlighted.
        for (int i = 0; i < 5; ++i) {
            // Slots are 160 units apart and 130 wide, leaving gaps of 30, and the offsets from
            // -320 to 320 centre the row.
            engine::Node* slot = rect(canvasNode, "Slot", {0.5f, 0}, {-320.f + 160.f * i, 200}, {130, 130});
            bool done = i < 2, current = i == 2;
            image(slot, rounded, current ? hex(0xFFC8DD) : done ? hex(0xCDEAC0) : hex(0xFFFFFF));
            // Slots 0 and 1 show a tick, so the first number visible is 13, on the current slot.
            text(rect(slot, "N", {0.5f, 0.5f}, {0, 0}, {130, 130}), done ? "\xEF\x80\x8C" : std::to_string(11 + i),
                 done ? 56.f : 54.f, done ? hex(0x5C9E7A) : ink);
        }
    }
};

TEST(UiSampleRender, SampleCanvasRendersOffscreen) {
    if (!ui::Font::Letters()) GTEST_SKIP() << "no fonts";
    // Must be set before the platform is created, because SDL reads the variable when it starts
    // video. The last argument replaces a value that is already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Runtime runtime;
    engine::SdlPlatformOptions options;
    options.windowSize = {540, 960};
    options.hidden = true;
    auto* platform = runtime.AddSystem<engine::SdlPlatform>(options);
    // A machine without a GL context can't render the screen, so the test is skipped there and not
    // failed.
    if (!platform->HasGraphics()) GTEST_SKIP() << "no GL context";
    auto* render = runtime.AddSystem<engine::RenderSystem>(platform);
    runtime.AddSystem<ui::UiEventSystem>();
    runtime.AddSystem<ui::UiCanvasSystem>();
    SampleScreen screen;
    screen.Build(runtime.GetScene());
    runtime.RunFrames(2);
    engine::Bitmap frame = render->ReadPixels();
    // Compared with the platform's own screen size and not with 540, since the pixel size may
    // differ from the requested window size.
    ASSERT_EQ(frame.width, platform->ScreenSize().x);
    // Converts sample points to real pixels, so the checks below work at whatever size the frame
    // has.
    glm::vec2 scale = glm::vec2(frame.width, frame.height) / glm::vec2(540, 960);
    auto at = [&](glm::vec2 p) {  // p in 540x960 points from the bottom-left
        // Bitmap rows count down from the top while the points count up from the bottom, hence the
        // flip: in a 960-row frame y 400 reads row 559.
        return frame.At(static_cast<int>(p.x * scale.x), frame.height - 1 - static_cast<int>(p.y * scale.y));
    };
    // Background cream in a corner, the white panel, the green play button, the pink fill.
    glm::u8vec4 corner = at({5, 400});
    // The point is (10, 800) on the canvas, left of the panel's edge at x 110, so only the
    // background is there. The tolerance of 3 allows for rounding.
    EXPECT_NEAR(corner.r, 0xFD, 3);
    EXPECT_NEAR(corner.b, 0xE7, 3);
    // At (540, 1520) on the canvas this falls between the title's box, which ends at 1510, and the
    // panel's top edge at 1560.
    glm::u8vec4 panel = at({270, 760});
    EXPECT_GT(panel.r, 245);
    EXPECT_GT(panel.b, 245);
    glm::u8vec4 play = at({135, 405});  // left part of the play button, clear of icon and label
    // The button colour has green 207 against red 128, so a margin of 30 still holds after the
    // sprite's grey shading.
    EXPECT_GT(play.g, play.r + 30);
    glm::u8vec4 fill = at({150, 575});  // the filled part of the progress bar
    // The fill colour has red 255 against green 175, while the empty bar's channels differ by just
    // 9, so an unfilled bar fails here.
    EXPECT_GT(fill.r, fill.g + 30);

    // The process id in the default name keeps parallel runs from writing to the same file.
    std::string out = std::getenv("TT_UI_SAMPLE_OUT") ? std::getenv("TT_UI_SAMPLE_OUT")
                                                       : (std::filesystem::temp_directory_path() /
                                                          ("tt-ui-sample-" + std::to_string(::getpid()) + ".png"))
                                                             .string();
    EXPECT_TRUE(engine::RenderSystem::WritePng(frame, out));
    // The picture is kept only when the environment variable names a path for it; the temporary
    // one is deleted.
    if (!std::getenv("TT_UI_SAMPLE_OUT")) std::filesystem::remove(out);
}

}  // namespace
