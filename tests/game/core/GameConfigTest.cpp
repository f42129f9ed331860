/*
 * Checks how the game configuration is found, cached and filled from JSON under the content root.
 * Most tests write their own config files through ConfigRoot, ask for the instance and compare
 * both the values and the captured log lines. The last one loads the real asset straight from the
 * database. Each test expects its own outcome, so a cached config must not carry over from one
 * test to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/content/Assets.h"
#include "game/core/GameConfig.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Files = std::vector<std::pair<std::string, std::string>>;

// A content root of its own per test, with the given config files.
struct ConfigRoot {
    fs::path dir;
    explicit ConfigRoot(const Files& files) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep the folders of tests running in parallel apart; whatever
        // is left in the folder is removed first.
        dir = fs::temp_directory_path() / ("tt_gameconfig_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        // Each stream is a temporary that closes at the end of the statement, so the files are
        // complete before the root is switched to them.
        for (auto& [name, text] : files) std::ofstream(dir / "config" / name) << text;
        engine::Assets::SetRoot(dir);
    }
    ~ConfigRoot() {
        engine::Assets::SetRoot(".");
        fs::remove_all(dir);
    }
};

// Values left out of the JSON keep their defaults, even inside a nested object: Radius is read as
// 90 while HandleRadiusMultiplier beside it stays 0.25.
TEST(GameConfigTest, FoundOnceWithoutALogLineAndCachedWithItsValues) {
    tt_test::CoreTestWorld w;
    ConfigRoot root(Files{{"GameConfig.json", R"({"type": "GameConfig", "Popup": {"m_FadeInTime": 0.75},
                                            "Input": {"Joystick": {"Radius": 90}}})"}});
    engine::Log::Capture log;
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FLOAT_EQ(config->Popup().m_FadeInTime, 0.75f);
    EXPECT_FLOAT_EQ(config->Popup().m_FadeOutTime, 0.3f);
    EXPECT_FLOAT_EQ(config->Input().Joystick.Radius, 90.f);
    EXPECT_FLOAT_EQ(config->Input().Joystick.HandleRadiusMultiplier, 0.25f);
    EXPECT_EQ(config->Input().DragSensitivity, glm::vec2(1.f, 1.f));
    EXPECT_EQ(GameConfig::Instance(), config);
}

TEST(GameConfigTest, FoundTwiceLogsOneErrorAndUsesTheFirst) {
    tt_test::CoreTestWorld w;
    ConfigRoot root(Files{{"A.json", R"({"type": "GameConfig", "GamePlay": {"MovingBackSpeed": 1}})"},
                     {"B.json", R"({"type": "GameConfig", "GamePlay": {"MovingBackSpeed": 2}})"}});
    engine::Log::Capture log;
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->GamePlay().MovingBackSpeed, 1.f);
    EXPECT_EQ(GameConfig::Instance(), config);
    // Still one error after two calls to Instance, so the duplicate is reported when the config is
    // looked up and not on each access.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("[SingletonScriptableObject] You have more than 1 object of type - GameConfig. Choosing first.", LogLevel::Error));
}

TEST(GameConfigTest, NeverFoundLogsTheMissingAssetLineAndGivesNone) {
    tt_test::CoreTestWorld w;
    // The config folder exists but is empty.
    ConfigRoot root(Files{});
    engine::Log::Capture log;
    EXPECT_EQ(GameConfig::Instance(), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines().back().text,
              "[SingletonScriptableObject] Something is wrong. Can't find the object - GameConfig. Put it under content/config so that it can be loaded by path.");
}

TEST(GameConfigTest, TheShippedAssetLoadsWithoutProblems) {
    tt_test::CoreTestWorld w;
    engine::Assets::SetRoot(TT_CONTENT_DIR);
    engine::ContentReport report;
    // Loading by path collects problems in the report, where Instance would only give a config or
    // none.
    auto* config = engine::Assets::Database().Load<GameConfig>("config/GameConfig.json", report);
    EXPECT_TRUE(report.Empty());
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->Popup().m_FadeInTime, 0.5f);
    // A non-null pointer shows that the reference to another asset was resolved.
    EXPECT_NE(config->Audio().DefaultSoundtrack, nullptr);
    EXPECT_NE(config->Audio().PopSound, nullptr);
    engine::Assets::SetRoot(".");
}

}  // namespace
