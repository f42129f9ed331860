/*
 * Checks that the main scene can carry a game, then proves it by playing. Run first calls
 * CheckMainScene, which builds the scene and counts its levels; only if the report is still empty
 * does that count go to PlayThrough, which starts the game binary as a child process and turns the
 * error lines of its output into problems. Both steps add to the report the caller passes in, so
 * problems already in it also stop the play-through.
 */
#include "app/GameContentCheck.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"

extern char** environ;

namespace app {

namespace {
constexpr const char* k_MainScene = "scenes/main.json";

// Components on a root come from GetComponent and those below from the child search; skipping the
// root's node in the second step keeps one from being listed twice. The pointers are good only as
// long as the roots live.
template <class T>
std::vector<T*> componentsIn(const std::vector<std::unique_ptr<engine::Node>>& roots) {
    std::vector<T*> found;
    for (auto& r : roots) {
        if (auto* own = r->GetComponent<T>()) found.push_back(own);
        for (T* c : r->GetComponentsInChildren<T>(true))
            if (c->GetNode() != r.get()) found.push_back(c);
    }
    return found;
}
}  // namespace

// Returns 0 for a missing or unloadable scene as well as for one without levels; Run stops in
// either case.
int GameContentCheck::CheckMainScene(engine::ContentReport& report) {
    engine::AssetDatabase& db = engine::AssetDatabase::Instance();
    if (!db.Exists(k_MainScene)) {
        report.Add(k_MainScene, "", "the main scene is missing");
        return 0;
    }
    auto* scene = db.Load<engine::Prefab>(k_MainScene, report);
    if (!scene) return 0;
    // Problems met while building go to this separate report, which is dropped, so they do not
    // reach the caller's.
    engine::ContentReport quiet;
    quiet.SetLogging(false);
    auto roots = engine::SceneLoader::BuildRoots(*scene, quiet);
    if (componentsIn<LevelManager>(roots).empty()) report.Add(k_MainScene, "", "no LevelManager: the game has no levels to play");
    int levels = static_cast<int>(componentsIn<Level>(roots).size());
    if (levels == 0) report.Add(k_MainScene, "", "no Level under the LevelManager: the game needs at least one level");
    bool mainCamera = false;
    for (auto* camera : componentsIn<engine::Camera>(roots))
        mainCamera = mainCamera || camera->m_IsMain || camera->GetNode()->Name() == "Main Camera";
    if (!mainCamera) report.Add(k_MainScene, "", "no main camera (a Camera tagged main or on a node named \"Main Camera\")");
    return levels;
}

void GameContentCheck::PlayThrough(const std::string& program, const std::string& contentRoot, int levels, engine::ContentReport& report) {
    std::error_code ec;
    // The process id keeps checks running at the same time apart; a folder left by an earlier
    // process with the same id is cleared first.
    auto dir = std::filesystem::temp_directory_path(ec) / ("tidytown-check-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    std::string output = (dir / "play.txt").string();
    // The fixed seed gives each check the same random start, and the data folder of its own keeps
    // the run away from the player's saved preferences.
    std::vector<std::string> args = {program, "--content", contentRoot, "--headless", "--autoplay", std::to_string(levels),
                                     "--seed", "1", "--data-dir", (dir / "data").string()};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn; the list
    // has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Output goes to the file first and errors are then joined to it; in the other order errors
    // would follow the parent's output instead.
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    int status = 0;
    bool started = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    // waitpid runs only after a successful start, since pid is not meaningful otherwise.
    if (!started || waitpid(pid, &status, 0) != pid) {
        report.Add(k_MainScene, "", "the play-through of every level could not be started");
        std::filesystem::remove_all(dir, ec);
        return;
    }
    std::ifstream in(output);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        // Pooled prefabs repeat the same line once per copy: each counts once.
        if (line.rfind("[error] ", 0) != 0 || report.Has(k_MainScene, "", "playing every level: " + line.substr(8))) continue;
        report.Add(k_MainScene, "", "playing every level: " + line.substr(8));
        any = true;
    }
    // The general message is added only when no error line explains the failure. A child ended by
    // a signal did not exit normally, so it fails here too.
    if (!any && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        report.Add(k_MainScene, "", "playing every level: the built-in player could not play them to the end");
    std::filesystem::remove_all(dir, ec);
}

void GameContentCheck::Run(const std::string& program, const std::string& contentRoot, engine::ContentReport& report) {
    int levels = CheckMainScene(report);
    // A play-through of broken content reports the same problems again, less clearly.
    if (!report.Empty() || levels == 0) return;
    if (program.empty()) {
        engine::Log::Info("Content check: no game binary to play the levels with; the play-through is skipped");
        return;
    }
    PlayThrough(program, contentRoot, levels, report);
}

}  // namespace app
