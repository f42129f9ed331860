#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/platform/SdlPlatform.h"

using namespace engine;

namespace {

// Every function of the table, by name, with whether it is set.
std::vector<std::pair<std::string, bool>> functionsSet(const SdlLibrary& lib) {
    std::vector<std::pair<std::string, bool>> set;
#define TT_SDL_SET(name) set.emplace_back("SDL_" #name, lib.name != nullptr);
    TT_SDL_FUNCTIONS(TT_SDL_SET)
#undef TT_SDL_SET
    return set;
}

constexpr const char* k_MissingLibrary = "libtidytown-no-such-sdl.so.0";

TEST(SdlLibrary, TheInstalledLibraryResolvesEveryFunctionTheEngineCalls) {
    SdlLibrary lib;
    EXPECT_FALSE(lib.Attempted());
    ASSERT_TRUE(lib.Load()) << lib.Failure();
    EXPECT_TRUE(lib.Loaded());
    EXPECT_TRUE(lib.Failure().empty());
    for (const auto& [name, set] : functionsSet(lib)) EXPECT_TRUE(set) << name;
    // A call through the table reaches the real library.
    EXPECT_EQ(lib.WasInit(SDL_INIT_TIMER), 0u);
}

TEST(SdlLibrary, ALibraryThatCannotServeLeavesEveryFunctionUnsetAndSaysWhy) {
    struct Case {
        const char* fileName;
        const char* failure;
    };
    const Case cases[] = {
        {k_MissingLibrary, "SDL2 could not be loaded ("},
        // A real library that is not SDL: it opens, but has none of the functions.
        {"libm.so.6", "lacks SDL_GetError, SDL_free"},
    };
    for (const Case& c : cases) {
        SdlLibrary lib(c.fileName);
        Log::Capture capture;
        EXPECT_FALSE(lib.Load()) << c.fileName;
        EXPECT_TRUE(lib.Attempted());
        EXPECT_FALSE(lib.Loaded());
        EXPECT_NE(lib.Failure().find(c.failure), std::string::npos) << lib.Failure();
        EXPECT_NE(lib.Failure().find(c.fileName), std::string::npos) << lib.Failure();
        for (const auto& [name, set] : functionsSet(lib)) EXPECT_FALSE(set) << c.fileName << ": " << name;
        // Asked again, it answers the same without trying again; the caller does the logging.
        const std::string first = lib.Failure();
        EXPECT_FALSE(lib.Load());
        EXPECT_EQ(lib.Failure(), first);
        EXPECT_TRUE(capture.Lines().empty());
    }
}

TEST(SdlLibraryFallback, AWindowWithoutTheLibraryReportsWhyAndStaysSafe) {
    SdlLibrary missing(k_MissingLibrary);
    SdlLibrary::Substitute scoped(missing);
    Log::Capture capture;
    {
        Runtime runtime;
        auto* platform = runtime.AddSystem<SdlPlatform>();
        EXPECT_FALSE(platform->HasGraphics());
        EXPECT_NE(platform->FailureReason().find("SDL2 could not be loaded (" + std::string(k_MissingLibrary)), std::string::npos)
            << platform->FailureReason();
        // Everything a caller may still do with it works without the library.
        EXPECT_FALSE(platform->DefaultDataDir().empty());
        platform->Vibrate(HapticType::Heavy);
        platform->Present();
        EXPECT_EQ(platform->ScreenSize(), glm::ivec2(540, 960));
        runtime.Step();
    }
    // The app turns the reason into its one line; the platform itself says nothing.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(SdlLibraryFallback, AudioWithoutTheLibraryWarnsOnceAndPlaysSilently) {
    SdlLibrary missing(k_MissingLibrary);
    SdlLibrary::Substitute scoped(missing);
    Log::SetPrinting(false);
    Log::Capture capture;
    Runtime runtime;
    auto* audio = runtime.AddSystem<AudioSystem>(true);
    EXPECT_FALSE(audio->DeviceOpen());
    std::vector<std::int16_t> samples(22050, 1000);
    auto clip = AudioClip::FromSamples("sounds/tone.wav", samples, 22050);
    ASSERT_TRUE(clip);
    auto voice = audio->Start(*clip, 1, 1.f, 1.f, false, false, false);
    EXPECT_TRUE(audio->IsActive(voice));
    for (int i = 0; i < 3; ++i) runtime.Step();
    Log::SetPrinting(true);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines().front().level, LogLevel::Warning);
    EXPECT_EQ(capture.Lines().front().text, "Audio device could not be opened (" + missing.Failure() + "); the game runs without sound.");
}

}  // namespace
