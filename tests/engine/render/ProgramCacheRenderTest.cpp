/*
 * Runs the real renderer several times against one cache file and compares how it got its programs
 * and what it drew. start() builds a whole runtime, draws a fixed scene and returns the pixels
 * with the load, compile and warning counts; the runtime is gone when it returns, so the next call
 * shares nothing with it but the file. The first start fills the cache, a table entry may then
 * spoil it, and later starts must draw the same pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

struct Corner : UiDrawSource {
    void BuildUiDrawList(UiDrawList& list) override {
        const glm::vec2 c[4] = {{4, 4}, {30, 4}, {30, 30}, {4, 30}};
        const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        list.AddQuad(nullptr, 0, c, uv, {1, 0.5f, 0, 1});
    }
};

// What one start of the renderer drew and how it came by its programs.
struct StartResult {
    Bitmap pixels;
    int loaded = 0, compiled = 0;
    std::size_t warnings = 0;
    // When this is set, start() gave up before drawing and the other fields still hold their
    // defaults.
    bool skipped = false;
    std::string driver;
};

class ProgramCacheRender : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be in place before start() creates the SdlPlatform, because SDL picks its video
        // driver when video is initialised.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir = std::filesystem::temp_directory_path() /
              ("tt-programrender-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "shader-cache.bin";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A scene that needs all three programs (a lit mesh with its blob shadow, a billboard, UI),
    // drawn for two frames by a fresh renderer using the cache file.
    StartResult start() const {
        StartResult run;
        Log::Capture log;
        auto runtime = std::make_unique<Runtime>();
        SdlPlatformOptions o;
        o.windowSize = {96, 128};
        o.hidden = true;
        o.vsync = false;
        auto* platform = runtime->AddSystem<SdlPlatform>(o);
        auto* renderer = platform->HasGraphics() ? runtime->AddSystem<RenderSystem>(platform) : nullptr;
        if (!renderer || !renderer->HasGraphics()) {
            run.skipped = true;
            return run;
        }
        run.driver = GlRenderer::DriverName();
        // Named before any frame runs, so that the programs those frames need can come from the
        // file.
        renderer->UseProgramCache(file.string());
        Node* camNode = runtime->GetScene().CreateNode("Main Camera");
        camNode->SetPosition({0, 3, -6});
        camNode->LookAt({0, 0.5f, 0});
        camNode->AddComponent<Camera>()->m_BackgroundColor = {0.2f, 0.3f, 0.9f, 1};
        runtime->GetScene().CreateNode("Sun")->AddComponent<DirectionalLight>();
        Mesh ball(MeshParams{.primitive = MeshPrimitive::Sphere});
        Material red;
        red.SetMainColor({1, 0.1f, 0.1f, 1});
        Node* n = runtime->GetScene().CreateNode("Ball");
        n->SetPosition({0, 1, 0});
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetSharedMesh(&ball);
        r->SetSharedMaterial(&red);
        Corner corner;
        renderer->AddUiSource(&corner);
        runtime->RunFrames(2);
        run.pixels = renderer->ReadPixels();
        run.loaded = renderer->ProgramsLoaded();
        run.compiled = renderer->ProgramsCompiled();
        run.warnings = log.Count(LogLevel::Warning);
        // The renderer was given the address of a local that is destroyed before runtime, being
        // declared after it, so it must be unregistered first.
        renderer->RemoveUiSource(&corner);
        return run;
    }

    std::filesystem::path dir, file;
};

}  // namespace

TEST_F(ProgramCacheRender, ASecondStartLoadsEveryProgramAndDrawsTheSamePicture) {
    StartResult cold = start();
    if (cold.skipped) GTEST_SKIP() << "no GL context under the offscreen driver";
    EXPECT_EQ(cold.compiled, 3);
    EXPECT_EQ(cold.loaded, 0);
    EXPECT_EQ(cold.warnings, 0u);
    // Checked only after the compile counts, so a driver without program binaries still gets the
    // cold start tested.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "this driver hands out no program binaries";

    StartResult warm = start();
    EXPECT_EQ(warm.loaded, 3);
    EXPECT_EQ(warm.compiled, 0);
    EXPECT_EQ(warm.warnings, 0u);
    EXPECT_EQ(warm.pixels.pixels, cold.pixels.pixels);
    // The scene really is drawn: the ball's red in the middle, the UI corner's orange.
    EXPECT_GT(cold.pixels.At(48, 64).r, 150);
    // The quad covers 4 to 30 in both directions from the top left, while row 120 counts from the
    // bottom: 127 - 120 = 7 from the top, inside the quad. Its green of 0.5 becomes 127.5, stored
    // as 128.
    EXPECT_EQ(cold.pixels.At(10, 120), glm::u8vec4(255, 128, 0, 255));
}

// However the cache is spoiled, the next start compiles, draws the same picture, says so once,
// and leaves a cache the start after it loads without a word.
struct Spoil {
    const char* name;
    // Gets the driver name of the cold start, so an entry can open the file as a valid cache and
    // save a changed one through ProgramBinaryCache itself.
    std::function<void(const std::filesystem::path& file, const std::string& driver)> apply;
};

class ProgramCacheRenderSpoiled : public ProgramCacheRender, public ::testing::WithParamInterface<Spoil> {};

namespace {

void overwrite(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

const Spoil k_Spoils[] = {
    {"Empty", [](const std::filesystem::path& f, const std::string&) { overwrite(f, ""); }},
    {"Garbage", [](const std::filesystem::path& f, const std::string&) { overwrite(f, std::string(5000, '\x5a')); }},
    {"FlippedByte", [](const std::filesystem::path& f, const std::string&) {
         // Opening for both reading and writing keeps the existing contents, so a single byte can
         // be changed in place.
         std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
         s.seekg(200);
         char c = 0;
         s.get(c);
         // Reading moved the position on to 201, and a file stream needs a seek between a read and
         // a write anyway.
         s.seekp(200);
         s.put(static_cast<char>(c ^ 0x01));
     }},
    {"AnotherDriver", [](const std::filesystem::path& f, const std::string& driver) {
         // The same programs, as if saved under a driver that has since been updated.
         ProgramBinaryCache mine(f, driver);
         // Opened under another name, this cache does not take over the file's programs, so they
         // are copied from mine, which read them before the file is replaced.
         ProgramBinaryCache other(f, driver + " (older)");
         for (std::uint64_t key : mine.Keys()) other.Store(key, *mine.Find(key));
         other.Save();
     }},
    {"BinariesTheDriverRefuses", [](const std::filesystem::path& f, const std::string& driver) {
         // A whole, well-formed file for this driver whose programs are not the driver's own.
         ProgramBinaryCache c(f, driver);
         for (std::uint64_t key : c.Keys()) {
             ProgramBinaryCache::Binary b = *c.Find(key);
             // Changes every byte whatever its value: x * 7 + 13 differs from x by 6x + 13, which
             // is odd and so never a multiple of 256. For example 0 becomes 13 and 255 becomes 6.
             // Save then writes a matching checksum, leaving only the driver to refuse the
             // programs.
             for (std::uint8_t& x : b.bytes) x = static_cast<std::uint8_t>(x * 7 + 13);
             c.Store(key, b);
         }
         c.Save();
     }},
};

}  // namespace

TEST_P(ProgramCacheRenderSpoiled, CompilesOnceMoreWithOneWarningAndTheSamePicture) {
    StartResult cold = start();
    if (cold.skipped) GTEST_SKIP() << "no GL context under the offscreen driver";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "this driver hands out no program binaries";
    GetParam().apply(file, cold.driver);

    StartResult spoiled = start();
    // One warning for the whole start, even where all three programs are refused one by one.
    EXPECT_EQ(spoiled.warnings, 1u);
    EXPECT_EQ(spoiled.compiled, 3);
    EXPECT_EQ(spoiled.loaded, 0);
    EXPECT_EQ(spoiled.pixels.pixels, cold.pixels.pixels);

    // Reads what the spoiled start left behind; loading all three shows that the bad file was
    // replaced and not merely ignored.
    StartResult mended = start();
    EXPECT_EQ(mended.warnings, 0u);
    EXPECT_EQ(mended.loaded, 3);
    EXPECT_EQ(mended.pixels.pixels, cold.pixels.pixels);
}

INSTANTIATE_TEST_SUITE_P(Caches, ProgramCacheRenderSpoiled, ::testing::ValuesIn(k_Spoils),
                         [](const auto& info) { return std::string(info.param.name); });
