#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameSystems.h"
#include "game/core/LevelManager.h"
#include "game/ui/ButtonPause.h"
#include "game/ui/ButtonSettings.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "game/ui/Popup_LevelWin.h"
#include "game/ui/Popup_Pause.h"
#include "game/ui/Popup_Settings.h"
#include "game/ui/StageCompletionPopup.h"

namespace {

using namespace SDK::Ui;

// Relative luminance of a drawn sRGB pixel, as the contrast guidelines for the web define it.
double luminance(glm::u8vec4 p) {
    auto channel = [](std::uint8_t v) {
        double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

int difference(glm::u8vec4 a, glm::u8vec4 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Bold letters from this size (canvas units on the 1080-wide reference, about 18 points on a
// phone) count as large text, which needs 3:1; everything smaller needs 4.5:1.
constexpr float k_LargeTextSize = 48.f;
// The share of a text's surroundings allowed to fall below the ratio (stray pixels of a busy scene).
constexpr double k_SurroundPercentile = 0.1;

struct TextContrast {
    std::string name;
    double ratio = 0.0;
    double needed = 0.0;
    int fillPixels = 0;
    glm::ivec4 box{0};  // glyph fill bounds in frame pixels (rows from the top): x0, y0, x1, y1
};

// Icon-font glyphs (private-use codepoints) and blanks only: a symbol, not something to read.
bool iconsOnly(const std::string& s) {
    bool any = false;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0xA3) {
            i += 3;  // U+F000..U+F8FF
            continue;
        }
        if (c == 0xEE) {
            i += 3;  // U+E000..U+EFFF
            continue;
        }
        if (c != ' ' && c != '\n') any = true;
        ++i;
    }
    return !any;
}

// Probe colours: saturated, at least 85 apart in some channel, so that each text of a frame
// can be drawn in its own one and found again exactly.
std::vector<glm::u8vec4> probeColours() {
    std::vector<glm::u8vec4> out;
    for (int r = 0; r < 4; ++r)
        for (int g = 0; g < 4; ++g)
            for (int b = 0; b < 4; ++b) {
                int hi = std::max({r, g, b}), lo = std::min({r, g, b});
                if (hi - lo >= 2) out.push_back({std::uint8_t(r * 85), std::uint8_t(g * 85), std::uint8_t(b * 85), 255});
            }
    return out;
}

// Measures one text against what is drawn around it on `drawn`, given `probed`, the same frame
// with this text drawn in the `expected` probe colour: the pixels showing exactly the probe are
// its letters' fill, and the pixels within a few pixels of them that the probe left unchanged are
// what the letters sit on (its outline or shadow, the panel, the scene). The ratio is the fill's
// median luminance against the surroundings' worst tenth. Nothing when no letter pixel shows
// (clipped, covered, faded).
std::optional<TextContrast> measure(const engine::Bitmap& drawn, const engine::Bitmap& probed, const engine::ui::Text& text,
                                    glm::u8vec4 expected) {
    const int w = drawn.width, h = drawn.height;
    // Where its letters can be: its rectangle, widened for letters running past it.
    const float unit = static_cast<float>(w) / 1080.f;
    const float size = text.FontSize() * unit;
    engine::ui::UiRect r = text.GetNode()->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const int x0 = std::max(0, static_cast<int>(r.Min().x - 2.f * size)), x1 = std::min(w - 1, static_cast<int>(r.Max().x + 2.f * size));
    const int y0 = std::max(0, static_cast<int>(static_cast<float>(h) - r.Max().y - size));
    const int y1 = std::min(h - 1, static_cast<int>(static_cast<float>(h) - r.Min().y + size));
    std::vector<std::uint8_t> fill(static_cast<std::size_t>(w) * h, 0);
    TextContrast out;
    out.box = {w, h, -1, -1};
    std::vector<double> fillLuminance;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::u8vec4 p = probed.At(x, y), d = drawn.At(x, y);
            if (difference(p, expected) > 12 || difference(p, d) < 40) continue;
            fill[static_cast<std::size_t>(y) * w + x] = 1;
            fillLuminance.push_back(luminance(d));
            out.box = {std::min(out.box.x, x), std::min(out.box.y, y), std::max(out.box.z, x), std::max(out.box.w, y)};
        }
    out.fillPixels = static_cast<int>(fillLuminance.size());
    if (out.fillPixels < 12) return std::nullopt;
    std::nth_element(fillLuminance.begin(), fillLuminance.begin() + fillLuminance.size() / 2, fillLuminance.end());
    const double letters = fillLuminance[fillLuminance.size() / 2];

    // The surroundings: up to `reach` pixels from the fill, untouched by the probe (no letter coverage).
    const int reach = std::max(2, static_cast<int>(std::lround(2.f * unit)));
    std::vector<double> ratios;
    for (int y = std::max(0, out.box.y - reach); y <= std::min(h - 1, out.box.w + reach); ++y)
        for (int x = std::max(0, out.box.x - reach); x <= std::min(w - 1, out.box.z + reach); ++x) {
            if (fill[static_cast<std::size_t>(y) * w + x]) continue;
            if (difference(probed.At(x, y), drawn.At(x, y)) > 6) continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h && fill[static_cast<std::size_t>(ny) * w + nx];
                }
            if (near) ratios.push_back(contrast(letters, luminance(drawn.At(x, y))));
        }
    if (ratios.empty()) return std::nullopt;
    std::sort(ratios.begin(), ratios.end());
    out.ratio = ratios[static_cast<std::size_t>(k_SurroundPercentile * static_cast<double>(ratios.size()))];
    out.needed = text.FontSize() >= k_LargeTextSize ? 3.0 : 4.5;
    const engine::Node* node = text.GetNode();
    out.name = (node->Parent() ? node->Parent()->Name() + "/" : std::string()) + node->Name() + " \"" + text.GetText() + "\"";
    return out;
}

// Every visible text of the frame now drawn, measured: the texts are drawn in probe colours
// (a colour per text, far from its own), as few frames as there are texts sharing a colour.
std::vector<TextContrast> measureAll(engine::RenderSystem& render, const std::vector<engine::ui::Text*>& texts) {
    const engine::Bitmap drawn = render.ReadPixels();
    const std::vector<glm::u8vec4> palette = probeColours();
    std::vector<engine::ui::Text*> left = texts;
    std::vector<TextContrast> out;
    while (!left.empty()) {
        std::vector<std::pair<engine::ui::Text*, glm::u8vec4>> pass;
        std::vector<engine::ui::Text*> later;
        std::vector<bool> used(palette.size(), false);
        for (engine::ui::Text* text : left) {
            glm::u8vec4 own = glm::u8vec4(glm::clamp(glm::vec4(text->Color()) * 255.f, 0.f, 255.f));
            std::size_t pick = palette.size();
            for (std::size_t i = 0; i < palette.size() && pick == palette.size(); ++i)
                if (!used[i] && difference(palette[i], own) >= 120) pick = i;
            if (pick == palette.size()) {
                later.push_back(text);
                continue;
            }
            used[pick] = true;
            pass.emplace_back(text, palette[pick]);
        }
        if (pass.empty()) break;
        std::vector<glm::vec4> own;
        for (auto& [text, colour] : pass) {
            own.push_back(text->Color());
            text->SetColor(glm::vec4(glm::vec3(colour) / 255.f, text->Color().a));
        }
        render.Render();
        const engine::Bitmap probed = render.ReadPixels();
        for (std::size_t i = 0; i < pass.size(); ++i) pass[i].first->SetColor(own[i]);
        if (probed.width != drawn.width || probed.height != drawn.height) break;
        for (auto& [text, colour] : pass) {
            const glm::vec3 tinted = glm::vec3(colour) * glm::vec3(text->Tint());
            if (auto m = measure(drawn, probed, *text, glm::u8vec4(glm::u8vec3(tinted), 255))) out.push_back(*m);
        }
        left = later;
    }
    render.Render();
    return out;
}

// The shipped game drawn offscreen at phone size from a chosen stored level; every text that
// shows on the HUD, the start screen and each popup is measured against what is behind it.
class TextContrastTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!engine::ui::Font::Letters()) GTEST_SKIP() << "no fonts";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Log::SetPrinting(false);
        engine::SdlPlatformOptions options;
        options.windowSize = {1080, 1920};
        options.hidden = true;
        platform = runtime.AddSystem<engine::SdlPlatform>(options);
        if (!platform->HasGraphics()) GTEST_SKIP() << "no GL context";
        SDK::GameSystems::Add(runtime, {.renderTo = platform});
        render = runtime.Get<engine::RenderSystem>();
        engine::Prefs::SetInt("LevelSaving", GetParam());
        engine::Assets::SetRoot(TT_CONTENT_DIR);
        engine::SceneLoader::LoadScene("scenes/main.json", runtime.GetScene());
        // The first level comes once the pools have built what it takes, a holder a frame.
        for (int i = 0; i < 120 && !(!LevelManager::IsInstanceNull() && LevelManager::Instance()->CurrentLevel()); ++i) runtime.Step(0.1f);
        wait(1.0f);
    }
    void TearDown() override {
        runtime.ClearScene();
        engine::Assets::SetRoot(".");
    }

    // Measures every visible text of the frame now on screen; all must reach their ratio.
    std::vector<TextContrast> checkScreen(const std::string& screen) {
        engine::Bitmap drawn = render->ReadPixels();
        if (const char* dir = std::getenv("TT_SCREENS_OUT"))
            engine::RenderSystem::WritePng(drawn, std::string(dir) + "/contrast-" + std::to_string(GetParam()) + "-" + screen + ".png");
        std::vector<engine::ui::Text*> texts;
        for (engine::ui::Text* text : runtime.GetScene().FindAll<engine::ui::Text>(false))
            if (text->IsActiveAndEnabled() && !text->GetText().empty() && !iconsOnly(text->GetText())) texts.push_back(text);
        std::vector<TextContrast> measured = measureAll(*render, texts);
        for (const TextContrast& m : measured)
            EXPECT_GE(m.ratio, m.needed) << screen << " (stored level " << GetParam() << "): " << m.name << " measures " << m.ratio
                                         << ":1 over " << m.fillPixels << " letter pixels";
        EXPECT_FALSE(measured.empty()) << screen << ": no text measured";
        return measured;
    }
    // Lets the game run for a while in tenths of a second (each drawn frame costs at this size).
    void wait(float seconds) {
        for (float t = 0.f; t < seconds; t += 0.1f) runtime.Step(0.1f);
    }
    static const TextContrast* find(const std::vector<TextContrast>& all, const std::string& part) {
        for (const TextContrast& m : all)
            if (m.name.find(part) != std::string::npos) return &m;
        return nullptr;
    }

    engine::PreferenceStore store;
    engine::Runtime runtime;
    engine::SdlPlatform* platform = nullptr;
    engine::RenderSystem* render = nullptr;
};

TEST_P(TextContrastTest, EveryTextReadsAgainstWhatIsBehindIt) {
    auto* start = PopupManager::Instance()->GetPopup<StartLogic::Popup_LevelStart>();
    ASSERT_TRUE(start->GetNode()->ActiveInHierarchy());
    auto* stage = runtime.GetScene().FindFirstActive<StartLogic::StageCompletionPopup>();
    if (stage) {
        wait(0.50f);
        std::vector<TextContrast> shown = checkScreen("stage");
        // The stage's "COMPLETED!" keeps clear of the reward pill below it.
        const TextContrast* done = find(shown, "COMPLETED");
        ASSERT_NE(done, nullptr);
        ASSERT_FALSE(stage->RewardItems().empty());
        engine::Node* reward = stage->RewardItems().front()->GetNode();
        engine::ui::UiRect pill = reward->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const float pillTop = static_cast<float>(render->ReadPixels().height) - pill.Max().y;
        EXPECT_LT(static_cast<float>(done->box.w), pillTop) << "the letters reach into the reward pill";
        stage->ButtonHandler()->ButtonNext()->Click();
        wait(4.0f);
        EXPECT_FALSE(stage->IsShown());
    }
    checkScreen("start");

    auto* cog = runtime.GetScene().FindFirstActive<Settings::ButtonSettings>();
    ASSERT_NE(cog, nullptr);
    cog->Button()->Click();
    wait(0.50f);
    checkScreen("settings");
    cog->Button()->Click();
    wait(0.50f);

    start->ButtonPlay()->Click();
    wait(0.67f);
    checkScreen("hud-goal");
    wait(3.0f);
    checkScreen("hud");

    auto* pause = runtime.GetScene().FindFirstActive<HUD::ButtonPause>();
    ASSERT_NE(pause, nullptr);
    pause->Button()->Click();
    wait(0.5f);
    checkScreen("pause");
    PopupManager::Instance()->GetPopup<Popup_Pause>()->ButtonResume()->Click();
    wait(0.5f);

    SDK::GameManager::Instance()->LevelCompleted();
    wait(0.67f);
    checkScreen("win");
    PopupManager::Instance()->GetPopup<Popup_LevelWin>()->ButtonHandler()->ButtonNext()->Click();
    wait(3.33f);
    if (auto* next = PopupManager::Instance()->GetPopup<StartLogic::Popup_LevelStart>(); next && next->GetNode()->ActiveInHierarchy())
        next->ButtonPlay()->Click();
    wait(0.50f);
    SDK::GameManager::Instance()->LevelFailed("Time's up!");
    wait(0.67f);
    checkScreen("failed");
}

// A car-truck level (grey road), the character-car level before a stage ends, and the first
// level of the second stage (the stage reward panel opens first).
INSTANTIATE_TEST_SUITE_P(StoredLevels, TextContrastTest, ::testing::Values(5, 10, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
