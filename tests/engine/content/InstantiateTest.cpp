/*
 * Checks what Instantiate does with a live node tree and with a prefab path: which references move
 * over to the copy, which keep pointing outside it, and when the copy's components run. The tests
 * start from the Yard scene, loaded afresh into the fixture's own Runtime through the static asset
 * database. They compare pointers held by the copied Probe and AllFields components with nodes
 * found in the copy and in the original. Callback order is read from Probe's static journal, which
 * also holds the lines written while the scene was loading, so it is cleared again just before the
 * call being measured.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/Instantiator.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using contenttest::AllFields;
using contenttest::Config;
using contenttest::Probe;

namespace {

// Yard: an "Outside" root with a probe, and a Crate whose probe points at its own Lid (inside)
// and at Outside's probe (outside); the crate's AllFields lists Lid, itself and Outside.
class InstantiateTest : public ::testing::Test {
protected:
    // The scene path is relative to the content root, so the root must be set before the load. The
    // tests that use the two node pointers assert them first, so a failed load ends in a failed
    // test and not a null access.
    void SetUp() override {
        Assets::SetRoot(TT_FIXTURES_DIR "/content/good");
        Probe::Journal().clear();
        SceneLoader::LoadScene("scenes/Yard.json", runtime.GetScene(), report);
        outside = runtime.GetScene().FindRoot("Outside");
        crate = runtime.GetScene().FindRoot("Crate");
    }
    // Runs before the fixture's members are destroyed, so the scene in `runtime` still stands
    // while the assets are cleared.
    void TearDown() override { Assets::Database().Clear(); }

    Runtime runtime;
    ContentReport report;
    Node* outside = nullptr;
    Node* crate = nullptr;
};

TEST_F(InstantiateTest, FixtureLoadsWithInternalAndExternalReferences) {
    ASSERT_TRUE(report.Empty()) << report.ToText();
    ASSERT_TRUE(outside && crate);
    auto* probe = crate->GetComponent<Probe>();
    EXPECT_EQ(probe->m_Target.Get(), crate->Find("Lid"));
    EXPECT_EQ(probe->m_Peer.Get(), outside->GetComponent<Probe>());
}

// The crate's list { Lid, Crate, Outside } must come out as { copied Lid, copy, Outside }: the two
// entries inside the copied tree are exchanged for their counterparts and the third stays.
TEST_F(InstantiateTest, ReferencesIntoTheCopyAreRemappedAndOutsideOnesKept) {
    ASSERT_TRUE(outside && crate);
    Node* copy = Instantiate(crate, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, crate);
    Node* lid = copy->Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_NE(lid, crate->Find("Lid"));

    auto* probe = copy->GetComponent<Probe>();
    auto* lidProbe = lid->GetComponent<Probe>();
    EXPECT_EQ(probe->m_Value, 2);
    EXPECT_EQ(probe->m_Target.Get(), lid);
    EXPECT_EQ(probe->m_Peer.Get(), outside->GetComponent<Probe>());
    // The lid refers upwards, to its parent and to a component on it, so the remapping has to work
    // against the direction of the tree as well as down it.
    EXPECT_EQ(lidProbe->m_Target.Get(), copy);
    EXPECT_EQ(lidProbe->m_Peer.Get(), probe);

    auto* fields = copy->GetComponent<AllFields>();
    EXPECT_EQ(fields->m_Node.Get(), lid);
    EXPECT_EQ(fields->m_Probe.Get(), lidProbe);
    ASSERT_EQ(fields->m_Nodes.size(), 3u);
    EXPECT_EQ(fields->m_Nodes[0].Get(), lid);
    EXPECT_EQ(fields->m_Nodes[1].Get(), copy);
    EXPECT_EQ(fields->m_Nodes[2].Get(), outside);
    // Assets are shared, not copied.
    EXPECT_EQ(fields->m_Config, Assets::Load<Config>("config/Fast.json"));

    // The original is untouched.
    EXPECT_EQ(crate->GetComponent<Probe>()->m_Target.Get(), crate->Find("Lid"));
    // Entry 1 is the crate's reference to itself; a remap that wrote into the source instead of
    // the copy would show up here.
    EXPECT_EQ(crate->GetComponent<AllFields>()->m_Nodes[1].Get(), crate);
}

TEST_F(InstantiateTest, CopyIsAdoptedAfterSetRefsAndWakesWhenActive) {
    ASSERT_TRUE(crate);
    Probe::Journal().clear();
    Node* parent = runtime.GetScene().CreateNode("Holder");
    Node* copy = Instantiate(crate, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // Both setRefs calls come before the first Awake. After that each node gets Awake directly
    // followed by OnEnable, the parent before its child.
    const std::vector<std::string> expected{"setRefs Crate", "setRefs Lid", "Awake Crate", "OnEnable Crate",
                                            "Awake Lid", "OnEnable Lid"};
    EXPECT_EQ(Probe::Journal(), expected);
    EXPECT_TRUE(copy->GetComponent<Probe>()->m_TargetKnownInSetRefs);
}

// Two separate switches are turned off here, the node's active flag and the probe's enabled flag,
// and the copy must take over both.
TEST_F(InstantiateTest, InactiveOriginalGivesASleepingCopy) {
    ASSERT_TRUE(crate);
    crate->SetActive(false);
    crate->GetComponent<Probe>()->SetEnabled(false);
    Probe::Journal().clear();
    Node* copy = Instantiate(crate, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_FALSE(copy->GetComponent<Probe>()->Enabled());
    EXPECT_FALSE(copy->GetComponent<Probe>()->AwakeCalled());
    // A sleeping copy still has its references set; only Awake and OnEnable are held back.
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"setRefs Crate", "setRefs Lid"}));
    // Activating the root is enough for the lid, whose own probe was never disabled. The crate's
    // probe stays off because its copied enabled flag is still false.
    copy->SetActive(true);
    EXPECT_TRUE(copy->Find("Lid")->GetComponent<Probe>()->IsActiveAndEnabled());
    EXPECT_FALSE(copy->GetComponent<Probe>()->IsActiveAndEnabled());
}

TEST_F(InstantiateTest, CopyOfAPartKeepsReferencesToTheRestOfTheOriginal) {
    ASSERT_TRUE(crate);
    // Copying only the lid: its references to the crate point outside the copied part.
    Node* lidCopy = Instantiate(crate->Find("Lid"), crate);
    ASSERT_NE(lidCopy, nullptr);
    auto* p = lidCopy->GetComponent<Probe>();
    EXPECT_EQ(p->m_Target.Get(), crate);
    EXPECT_EQ(p->m_Peer.Get(), crate->GetComponent<Probe>());
    // The original Lid and its copy: the new node is added under the given parent and replaces
    // nothing.
    EXPECT_EQ(crate->ChildCount(), 2u);
}

TEST_F(InstantiateTest, FromPrefabPath) {
    Node* parent = runtime.GetScene().CreateNode("Shelf");
    // Two instances of one prefab under one parent must not share nodes, so each probe has to
    // point at the Lid of its own instance.
    Node* a = Instantiate("prefabs/Crate.json", parent);
    Node* b = Instantiate("prefabs/Crate.json", parent);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_EQ(a->GetComponent<Probe>()->m_Target.Get(), a->Find("Lid"));
    EXPECT_EQ(b->GetComponent<Probe>()->m_Target.Get(), b->Find("Lid"));
    EXPECT_TRUE(a->GetComponent<Probe>()->AwakeCalled());

    Log::Capture capture;
    EXPECT_EQ(Instantiate("prefabs/Missing.json", parent), nullptr);
    EXPECT_TRUE(capture.Contains("Content problem in prefabs/Missing.json at /: missing prefab \"prefabs/Missing.json\"",
                                 LogLevel::Error));
    // The cast selects the node overload rather than the path one; a null original gives a null
    // result.
    EXPECT_EQ(Instantiate(static_cast<const Node*>(nullptr), parent), nullptr);
}

}  // namespace
