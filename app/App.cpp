#include "app/App.h"

#include "app/GameContentCheck.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>

#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentChecker.h"
#include "engine/content/ParsedJsonCache.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameSystems.h"

namespace app {

using engine::Log;

namespace {

App* g_current = nullptr;
App::AutoplayStarter& autoplayStarter() {
    static App::AutoplayStarter starter;
    return starter;
}

// Ctrl-C or a polite kill ends the run after the frame, so quit callbacks still run.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void onStopSignal(int) { g_stopSignal = 1; }

}  // namespace

App::App(std::string defaultContentDir) : m_defaultContentDir(std::move(defaultContentDir)) {}

App::~App() {
    // The scene goes before the store it may still write to.
    m_runtime.reset();
    m_preferences.reset();
    if (m_contentCache) engine::Assets::Database().UseParsedCache(nullptr);
}

App* App::Current() { return g_current; }

App::AutoplayStarter App::SetAutoplayStarter(AutoplayStarter starter) { return std::exchange(autoplayStarter(), std::move(starter)); }

void App::RequestExit(int exitStatus) {
    m_exitRequested = true;
    m_exitStatus = exitStatus;
}

int App::Run(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // The content check plays the levels in a child run of this same program.
    std::error_code ec;
    if (auto self = std::filesystem::read_symlink("/proc/self/exe", ec); !ec) m_programPath = self.string();
    return Run(args);
}

int App::Run(const std::vector<std::string>& args) {
    m_previous = g_current;
    g_current = this;
    int status = run(args);
    g_current = m_previous;
    return status;
}

int App::run(const std::vector<std::string>& args) {
    // A second run starts from nothing: the old scene goes before the old store.
    m_runtime.reset();
    m_preferences.reset();
    if (m_contentCache) engine::Assets::Database().UseParsedCache(nullptr);
    m_contentCache.reset();
    m_platform = nullptr;
    m_exitRequested = false;
    m_reloadRequested = false;
    m_exitStatus = k_ExitOk;

    CommandLine::Result parsed = CommandLine::Parse(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "tidytown: %s\n\n%s", parsed.error.c_str(), CommandLine::Usage().c_str());
        return k_ExitBadInput;
    }
    m_options = parsed.options;
    if (m_options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return k_ExitOk;
    }
    if (!setContentRoot()) return k_ExitBadInput;
    // The check builds every tree the way a run would, but never needs a window or the store.
    if (m_options.checkContent) m_options.headless = true;

    seedRandom();
    createRuntime();
    if (!createPlatform()) return k_ExitBadInput;
    addEngineSystems();
    if (m_options.checkContent) return checkContent();
    openPreferences();
    openContentCache();
    if (!loadMainScene()) return k_ExitBadInput;
    saveContentCache();
    if (m_options.autoplayLevels && !startAutoplay()) return k_ExitBadInput;

    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    runFrames();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return m_exitStatus;
}

void App::seedRandom() {
    // Without --seed every run differs, but the seed is logged so a run can be repeated.
    std::uint64_t seed = m_options.seed ? *m_options.seed
                                        : (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                              static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::Seed(seed);
    if (!m_options.seed) Log::Info("Random seed {0}", seed);
}

void App::createRuntime() {
    engine::RuntimeOptions options;
    options.fixedFrameTime = m_options.headless;
    m_runtime = std::make_unique<engine::Runtime>(options);
}

bool App::createPlatform() {
    // The platform is the first system: it pumps events before anything else runs in a frame.
    if (m_options.headless) {
        m_platform = m_runtime->AddSystem<engine::HeadlessPlatform>(m_options.windowSize);
        return true;
    }
    engine::SdlPlatformOptions window;
    window.windowSize = m_options.windowSize;
    auto* sdl = m_runtime->AddSystem<engine::SdlPlatform>(window);
    m_platform = sdl;
    if (!sdl->HasGraphics()) {
        // The platform logged why; a run without the window asked for is not what was meant.
        Log::Error("No window could be opened ({0}); run offscreen with SDL_VIDEODRIVER=offscreen, or use --headless to run without one",
                   sdl->FailureReason());
        return false;
    }
    return true;
}

void App::addEngineSystems() {
    // Every system is made here, before the first frame, so none joins the list mid-frame.
    SDK::GameSystems::Options systems;
    systems.audioOutput = !m_options.headless;
    systems.renderTo = m_platform;
    systems.commitPreferences = true;
    SDK::GameSystems::Add(*m_runtime, systems);
}

void App::openPreferences() {
    std::string dir = m_options.dataDir.empty() ? m_platform->DefaultDataDir() : m_options.dataDir;
    m_preferences = std::make_unique<engine::PreferenceStore>(dir);
}

void App::openContentCache() {
#ifndef __EMSCRIPTEN__
    std::string dir = m_options.dataDir.empty() ? m_platform->DefaultDataDir() : m_options.dataDir;
    // Compiling shaders is most of a windowed first frame; the next start loads the linked programs.
    if (auto* render = m_runtime->Get<engine::RenderSystem>())
        render->UseProgramCache((std::filesystem::path(dir) / k_ProgramCacheFile).string());
    // Parsing the content's JSON is most of a start; the next start reads the parsed documents.
    if (m_contentCache) return;
    m_contentCache = std::make_unique<engine::ParsedJsonCache>(std::filesystem::path(dir) / k_ContentCacheFile);
    engine::Assets::Database().UseParsedCache(m_contentCache.get());
#endif
}

void App::saveContentCache() {
    if (m_contentCache) m_contentCache->Save(m_contentRoot);
}

bool App::setContentRoot() {
    m_contentRoot = m_options.contentDir.empty() ? m_defaultContentDir : m_options.contentDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(m_contentRoot, ec)) {
        Log::Error("Content folder {0} was not found", m_contentRoot);
        return false;
    }
    engine::Assets::SetRoot(m_contentRoot);
    return true;
}

int App::checkContent() {
    // Problems were logged one by one as they were found; the summary goes to stdout.
    engine::ContentReport report = engine::ContentChecker::Run(m_contentRoot);
    GameContentCheck::Run(m_programPath, m_contentRoot, report);
    std::fputs(engine::ContentChecker::Summary(report).c_str(), stdout);
    return report.Empty() ? k_ExitOk : k_ExitFailed;
}

bool App::loadMainScene() {
    engine::AssetDatabase& database = engine::Assets::Database();
    if (!database.Exists(k_MainScene)) {
        Log::Error("The main scene {0} was not found in {1}", k_MainScene, m_contentRoot);
        return false;
    }
    // Behaviours may load assets while they wake up: their problems count as the scene's too.
    engine::ContentReport report;
    std::size_t before = database.Report().Count();
    engine::SceneLoader::LoadScene(k_MainScene, m_runtime->GetScene(), report);
    std::size_t problems = report.Count() + (database.Report().Count() - before);
    if (problems > 0) {
        Log::Error("The main scene {0} has {1} content problem(s), listed above; the game cannot start", k_MainScene, problems);
        return false;
    }
    return true;
}

bool App::startAutoplay() {
    if (!autoplayStarter()) {
        Log::Error("The built-in player is not part of this build; --autoplay cannot run");
        return false;
    }
    return autoplayStarter()(*this, *m_options.autoplayLevels);
}

void App::runFrames() {
    g_stopSignal = 0;
    // A browser hands out frames from its own loop (and this call never returns there).
    auto stats = std::make_shared<FrameStats>();
    int frame = 0;
    // The built-in player plays as fast as the browser allows; a person (or shown hints) in real time.
    const auto pace = m_options.autoplayLevels && !m_options.autoplayHints ? engine::FramePacer::Mode::AsFastAsBudget
                                                                          : engine::FramePacer::Mode::RealTime;
    engine::BrowserPage::RunLoop(
        [this, frame, stats](float deltaSeconds, bool render) mutable {
            if (m_options.frames && frame >= *m_options.frames) return false;
            if (m_exitRequested || m_reloadRequested || m_runtime->QuitRequested() || g_stopSignal) return false;
            // A crash test's kill: no quit callbacks, no flush, as a phone's kill of the app.
            if (m_options.killAtFrame && frame == *m_options.killAtFrame) std::raise(SIGKILL);
            if (m_options.frameStats) stats->BeginFrame();
            m_runtime->Step(deltaSeconds, render);
            if (m_options.frameStats) stats->EndFrame();
            ++frame;
            return true;
        },
        [this, stats] {
            if (m_options.frameStats) std::printf("%s\n", stats->Report().c_str());
            if (m_reloadRequested && !m_exitRequested && !g_stopSignal) {
                if (!reload()) m_exitStatus = k_ExitBadInput;
                return;
            }
            finish();
        },
        pace);
}

bool App::reload() {
    m_reloadRequested = false;
    // Quit callbacks write what they keep on quit, as when the app is closed.
    m_runtime->Quit();
    m_runtime.reset();
    m_preferences.reset();
    m_platform = nullptr;
    createRuntime();
    if (!createPlatform()) return false;
    addEngineSystems();
    openPreferences();
    openContentCache();
    if (!loadMainScene()) return false;
    saveContentCache();
    if (m_options.autoplayLevels && !startAutoplay()) return false;
    runFrames();
    return true;
}

void App::finish() {
    // Levels loaded during the run are parsed once too.
    saveContentCache();
    if (!m_options.screenshotFile.empty()) {
        auto* render = m_runtime->Get<engine::RenderSystem>();
        // The renderer logs the one line that says why, when it has no frame to write.
        if (render && !render->SaveScreenshot(m_options.screenshotFile)) m_exitStatus = k_ExitFailed;
    }
    m_runtime->Quit();
}

}  // namespace app
