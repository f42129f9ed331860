/*
 * Loads the good fixture content and checks what comes out of it: prefab instances with overrides,
 * the order in which components are set up, and config assets that are loaded once and shared. The
 * scene tests load Main.json into the fixture's Runtime, look nodes up by path and read the Probe
 * components on them. Probe's static journal supplies the callback order. The asset tests use the
 * static Assets interface, whose database outlives a single test and is therefore cleared after
 * each one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using contenttest::AllFields;
using contenttest::Config;
using contenttest::Probe;

namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    // The journal is static too, so lines from an earlier test would upset the order and the
    // counts checked here.
    void SetUp() override {
        Assets::SetRoot(TT_FIXTURES_DIR "/content/good");
        Probe::Journal().clear();
    }
    void TearDown() override { Assets::Database().Clear(); }

    Runtime runtime;
    ContentReport report;
};

TEST_F(SceneLoaderTest, SceneWithPrefabInstancesAndOverridesLoadsClean) {
    auto roots = SceneLoader::LoadScene("scenes/Main.json", runtime.GetScene(), report);
    ASSERT_TRUE(report.Empty()) << report.ToText();
    ASSERT_EQ(roots.size(), 2u);
    Node* world = runtime.GetScene().FindRoot("World");
    Node* managers = runtime.GetScene().FindRoot("Managers");
    ASSERT_TRUE(world && managers);

    // Box1 and Box2 come from the same prefab but only Box1 carries the overrides checked below,
    // so Box2 shows what the prefab gives when left alone.
    Node* box1 = world->Find("Box1");
    Node* box2 = world->Find("Box2");
    Node* marker = world->Find("Marker");
    ASSERT_TRUE(box1 && box2 && marker);
    // Instance position replaces the prefab's; its rotation, scale and layer stay the prefab's.
    EXPECT_EQ(box1->LocalPosition(), glm::vec3(3, 0, 0));
    EXPECT_NEAR(box1->LocalEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(box1->LocalScale(), glm::vec3(2.f));
    EXPECT_EQ(box1->Layer(), 2);
    EXPECT_EQ(marker->Layer(), 5);

    // Node override renamed and activated the knob of Box1 only.
    ASSERT_NE(box1->Find("Lid/Handle"), nullptr);
    EXPECT_TRUE(box1->Find("Lid/Handle")->ActiveSelf());
    ASSERT_NE(box2->Find("Lid/Knob"), nullptr);
    EXPECT_FALSE(box2->Find("Lid/Knob")->ActiveSelf());

    // Field override of Box1's lid: new value, and a reference that leaves the prefab.
    auto* lid1 = box1->Find("Lid")->GetComponent<Probe>();
    // The lid without a field override keeps the prefab's value, and its target is the knob of its
    // own instance, not the one in Box1 or in the prefab.
    auto* lid2 = box2->Find("Lid")->GetComponent<Probe>();
    EXPECT_EQ(lid1->m_Value, 5);
    EXPECT_EQ(lid1->m_Target.Get(), marker);
    EXPECT_EQ(lid2->m_Value, 1);
    EXPECT_EQ(lid2->m_Target.Get(), box2->Find("Lid/Knob"));
    // "..", a component by type, and a plain path given to a component field.
    EXPECT_EQ(lid2->m_Peer.Get(), box2->GetComponent<Probe>());
    EXPECT_EQ(box2->GetComponent<Probe>()->m_Peer.Get(), lid2);
    // Managers is a root of its own, so its references reach across into World. They can be
    // resolved only when the nodes of both trees exist.
    auto* top = managers->GetComponent<Probe>();
    EXPECT_EQ(top->m_Target.Get(), marker);
    EXPECT_EQ(top->m_Peer.Get(), box1->GetComponent<Probe>());

    // The inactive instance is in the scene but was not woken.
    EXPECT_FALSE(box2->ActiveInHierarchy());
    // The lid sleeps because of the inactive box above it; Box1's lid, from the same prefab, has
    // been woken.
    EXPECT_FALSE(lid2->AwakeCalled());
    EXPECT_TRUE(lid1->AwakeCalled());
}

TEST_F(SceneLoaderTest, SetRefsRunsOnEveryComponentBeforeAnyAwake) {
    SceneLoader::LoadScene("scenes/Main.json", runtime.GetScene(), report);
    const auto& journal = Probe::Journal();
    // Searches forwards for the first Awake and backwards for the last setRefs. If even the last
    // setRefs comes before the first Awake, all of them do.
    auto firstAwake = std::find_if(journal.begin(), journal.end(), [](auto& l) { return l.rfind("Awake", 0) == 0; });
    auto lastSetRefs = std::find_if(journal.rbegin(), journal.rend(), [](auto& l) { return l.rfind("setRefs", 0) == 0; });
    // Both must be found before their positions are used, as stepping back from the base of rend()
    // would leave the journal.
    ASSERT_NE(firstAwake, journal.end());
    ASSERT_NE(lastSetRefs, journal.rend());
    // base() of a reverse iterator points one past the element it stands for, hence the - 1. In a
    // journal of setRefs, setRefs, Awake this compares 1 with 2.
    EXPECT_LT((lastSetRefs.base() - 1) - journal.begin(), firstAwake - journal.begin());
    // Five probes, the inactive instance's included.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](auto& l) { return l.rfind("setRefs", 0) == 0; }), 5);

    auto* lid = runtime.GetScene().FindRoot("World")->Find("Box1/Lid")->GetComponent<Probe>();
    // This lid's target was overridden to Marker, outside the prefab, so references leaving an
    // instance must also be in place by the time setRefs runs.
    EXPECT_TRUE(lid->m_TargetKnownInSetRefs);
    EXPECT_TRUE(lid->m_TargetKnownInAwake);
    // Awake of the first root ran with the second root already in the scene.
    EXPECT_NE(runtime.GetScene().FindRoot("Managers"), nullptr);
}

TEST_F(SceneLoaderTest, AssetPathLoadsOnceAndAllReferencesShareIt) {
    auto* fast = Assets::Load<Config>("config/Fast.json");
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(Assets::Load<Config>("config/Fast.json"), fast);
    // Another spelling of the same path must lead to the same object, not to a second load.
    EXPECT_EQ(Assets::Load<Config>("./config/Fast.json"), fast);
    EXPECT_EQ(fast->m_Speed, 3.5f);
    EXPECT_EQ(fast->m_Kind, contenttest::eKind::Large);
    // The stored channel is an 8-bit value scaled to the range 0 to 1: 128 / 255 is about 0.502.
    EXPECT_NEAR(fast->m_Color.g, 128.f / 255.f, 1e-6f);
    EXPECT_NEAR(fast->m_Color.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(fast->m_Numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fast->Name(), "Fast");
    // The two configs point at each other: each loaded once.
    ASSERT_NE(fast->m_Next, nullptr);
    // Loading Fast leads to the other config, which names Fast again. That inner reference has to
    // receive the object already being loaded, or the cycle would make a second copy or never end.
    EXPECT_EQ(fast->m_Next->m_Next, fast);
    EXPECT_EQ(fast->m_LoadedCalls, 1);
    EXPECT_EQ(fast->m_Next->m_LoadedCalls, 1);

    // The scene is loaded after the asset and must pick up the existing object, which shows that
    // scene references and loads by path share one database.
    SceneLoader::LoadScene("scenes/Main.json", runtime.GetScene(), report);
    auto* fields = runtime.GetScene().FindRoot("World")->Find("Marker")->GetComponent<AllFields>();
    EXPECT_EQ(fields->m_Config, fast);
}

TEST_F(SceneLoaderTest, ConfigAssetsAreFoundByTypeAfterLoadingAFolder) {
    auto loaded = Assets::LoadAll("config");
    // LoadAll returns assets of every type in the folder. The three split into two Config and one
    // OtherConfig when asked for by type.
    EXPECT_EQ(loaded.size(), 3u);
    auto configs = Assets::FindAll<Config>();
    ASSERT_EQ(configs.size(), 2u);
    std::vector<std::string> names{configs[0]->Name(), configs[1]->Name()};
    // Sorted because the test relies on no particular order from FindAll.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Fast", "Slow"}));
    EXPECT_EQ(Assets::FindAll<contenttest::OtherConfig>().size(), 1u);
    // These loads were given no report, so their problems would be found in the database's own and
    // not in the fixture's.
    EXPECT_TRUE(Assets::Report().Empty()) << Assets::Report().ToText();
}

}  // namespace
