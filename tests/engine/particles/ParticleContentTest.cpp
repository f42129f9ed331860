/*
 * Writes prefab JSON into a temporary content root, instantiates it through SceneLoader and checks
 * the ParticleSystem that comes out. The fixture makes the root before a test and removes it
 * afterwards, so prefabs are read from disk by relative path. One test covers a broad set of
 * fields and then runs frames of 1/60 s to see the timing play out. The other covers enum names
 * the loader cannot match, which end up in the ContentReport.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSimulator.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetPrinting(false);
        // Process id and test name together keep runs that happen at the same time out of each
        // other's directory.
        root = std::filesystem::temp_directory_path() /
               ("tt-particle-content-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "prefabs");
        Assets::SetRoot(root);
    }
    void TearDown() override {
        Assets::Database().Clear();
        std::filesystem::remove_all(root);
        Log::SetPrinting(true);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the loader opens it. Its folder must exist already, as ofstream creates none.
    void writeText(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    std::filesystem::path root;
};

TEST_F(ParticleContentTest, AuthoredEffectLoadsEveryFieldAndPlaysItsChildren) {
    writeText("prefabs/Puff.json", R"({
        "name": "Puff",
        "components": [{"type": "ParticleSystem",
            "m_Duration": 0.5, "m_Looping": false, "m_PlayOnAwake": false, "m_StartDelay": 0.1,
            "m_StartLifetime": {"m_Min": 0.4, "m_Max": 0.8},
            "m_StartSpeed": {"m_Min": 2, "m_Max": 3},
            "m_StartSize": {"m_Min": 0.1, "m_Max": 0.2},
            "m_StartColor": "#ff8000",
            "m_GravityModifier": 0.5, "m_SimulationSpace": "World", "m_MaxParticles": 40,
            "m_RateOverTime": 0,
            "m_Bursts": [{"m_Time": 0, "m_Count": 12, "m_Cycles": 2, "m_Interval": 0.2}],
            "m_Shape": {"m_Type": "Cone", "m_Radius": 0.25, "m_Angle": 40},
            "m_SizeOverLifetime": {"m_Keys": [{"m_Time": 0, "m_Value": 1}, {"m_Time": 1, "m_Value": 0}]},
            "m_ColorOverLifetime": {"m_Keys": [{"m_Time": 0, "m_Color": [1, 1, 1, 1]},
                                               {"m_Time": 1, "m_Color": [1, 1, 1, 0]}]}}],
        "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "m_PlayOnAwake": false,
                       "m_RateOverTime": 0, "m_Bursts": [{"m_Time": 0, "m_Count": 3}]}]}]
    })");
    Runtime runtime;
    ContentReport report;
    Node* puff = SceneLoader::Instantiate("prefabs/Puff.json", runtime.GetScene(), nullptr, report);
    ASSERT_NE(puff, nullptr);
    ASSERT_TRUE(report.Empty()) << report.ToText();
    auto* ps = puff->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->Duration, 0.5f);
    EXPECT_FALSE(ps->PlayOnAwake);
    EXPECT_FLOAT_EQ(ps->StartLifetime.Min, 0.4f);
    EXPECT_FLOAT_EQ(ps->StartLifetime.Max, 0.8f);
    // Hex channel 80 is 128 of 255, about 0.502 and not exactly one half.
    EXPECT_FLOAT_EQ(ps->StartColor.g, 128.f / 255.f);
    EXPECT_EQ(ps->SimulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(ps->MaxParticles, 40);
    ASSERT_EQ(ps->Bursts.size(), 1u);
    EXPECT_EQ(ps->Bursts[0].Cycles, 2);
    EXPECT_EQ(ps->Shape.Type, ParticleShapeType::Cone);
    EXPECT_FLOAT_EQ(ps->Shape.Angle, 40.f);
    EXPECT_FLOAT_EQ(ps->SizeOverLifetime.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ps->ColorOverLifetime.Evaluate(0.5f).a, 0.5f);
    EXPECT_FALSE(ps->IsPlaying());

    // Sparks has no delay authored, so once started through its parent it shows its 3 particles
    // while the parent still waits.
    auto* sparks = puff->Find("Sparks")->GetComponent<ParticleSystem>();
    ps->Play();
    EXPECT_TRUE(sparks->IsPlaying());
    runtime.RunFrames(5);  // 0.083 s: still inside the start delay
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_EQ(sparks->ParticleCount(), 3u);
    // Seven frames make 0.117 s, past the 0.1 s delay, so the burst at cycle time 0 has fired.
    runtime.RunFrames(2);
    EXPECT_EQ(ps->ParticleCount(), 12u);
    // Frame 19 is at 0.317 s and the second burst is due at 0.1 + 0.2 = 0.3 s. The first twelve
    // are about 0.2 s old, below the shortest lifetime of 0.4 s, so both bursts are counted.
    runtime.RunFrames(12);  // the second burst cycle, 0.2 s later
    EXPECT_EQ(ps->ParticleCount(), 24u);
}

TEST_F(ParticleContentTest, BadEnumNameIsReportedAndTheDefaultStays) {
    writeText("prefabs/Odd.json", R"({"name": "Odd", "components": [{"type": "ParticleSystem",
        "m_Shape": {"m_Type": "Donut"}, "m_SimulationSpace": "Galaxy"}]})");
    Runtime runtime;
    ContentReport report;
    Node* odd = SceneLoader::Instantiate("prefabs/Odd.json", runtime.GetScene(), nullptr, report);
    ASSERT_NE(odd, nullptr);
    // Each unmatched name gives one entry, and neither stops the node or its component from being
    // created.
    EXPECT_EQ(report.Count(), 2u) << report.ToText();
    auto* ps = odd->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->Shape.Type, ParticleShapeType::Point);
    EXPECT_EQ(ps->SimulationSpace, ParticleSimulationSpace::Local);
}

}  // namespace
