#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace engine {
class ParsedJsonCache;
class Platform;
class PreferenceStore;
class Runtime;
}  // namespace engine

namespace app {

// One run of the game: reads the command line, seeds the random source, makes the runtime and
// the platform, opens the preference store, loads the main scene and runs frames until the
// frame limit, a quit request or an exit request. Bad input never crashes it: it prints one
// clear line and returns an exit status (0 done, 1 failed check or lost autoplay, 2 bad
// command line or content).
class App {
public:
    static constexpr int k_ExitOk = 0;
    static constexpr int k_ExitFailed = 1;
    static constexpr int k_ExitBadInput = 2;
    static constexpr const char* k_MainScene = "scenes/main.json";
    // In the data folder: the content's parsed documents, checked against each file's text.
    static constexpr const char* k_ContentCacheFile = "content-cache.bin";
    static constexpr const char* k_ProgramCacheFile = "shader-cache.bin";

    // `defaultContentDir`: the content root when no --content is given.
    explicit App(std::string defaultContentDir);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    int Run(int argc, char** argv);
    int Run(const std::vector<std::string>& args);

    // The app whose Run is in progress, or null.
    static App* Current();
    // Ends the run after the current frame with this exit status (the built-in player uses it).
    void RequestExit(int exitStatus);
    // Ends the frames after the current one and starts the game again in this process, the way a
    // person closes and reopens the app: same options, the store as it was left.
    void RequestReload() { m_reloadRequested = true; }

    const AppOptions& Options() const { return m_options; }
    engine::Runtime* GetRuntime() const { return m_runtime.get(); }
    engine::Platform* GetPlatform() const { return m_platform; }

    // The built-in player registers itself here from its own source file; the app calls it
    // once the main scene is loaded, for --autoplay N. It returns false when it cannot start.
    // Returns the starter it replaces, so a test can put the real one back.
    using AutoplayStarter = std::function<bool(App& app, int levels)>;
    static AutoplayStarter SetAutoplayStarter(AutoplayStarter starter);

private:
    int run(const std::vector<std::string>& args);
    void seedRandom();
    void createRuntime();
    bool createPlatform();
    void addEngineSystems();
    void openPreferences();
    // Parsed content documents kept in the data folder from the run before (not in a browser).
    void openContentCache();
    void saveContentCache();
    bool setContentRoot();
    int checkContent();
    bool loadMainScene();
    bool startAutoplay();
    void runFrames();
    // Quits the running scene, then builds runtime, platform, store and scene again and runs.
    bool reload();
    void finish();

    std::string m_defaultContentDir;
    AppOptions m_options;
    // Declared before the runtime so it outlives the scene: behaviours write on quit.
    std::unique_ptr<engine::PreferenceStore> m_preferences;
    std::unique_ptr<engine::Runtime> m_runtime;
    std::unique_ptr<engine::ParsedJsonCache> m_contentCache;
    engine::Platform* m_platform = nullptr;
    std::string m_contentRoot;
    bool m_exitRequested = false;
    std::string m_programPath;  // this binary, when started from main (the content check runs it again)
    bool m_reloadRequested = false;
    int m_exitStatus = k_ExitOk;
    App* m_previous = nullptr;
};

}  // namespace app
