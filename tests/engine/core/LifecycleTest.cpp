/*
 * Checks when a Behaviour's callbacks run and in what order: on activation, during frames, on
 * reparenting and on destruction. Recorder components append their callbacks to a journal owned by
 * the fixture, and the tests compare it after SetActive, SetEnabled, SetParent or Runtime::Step.
 * Several tests build their tree under an inactive node so that no callback runs too early, and
 * clear the journal between phases so that a comparison covers one phase. HookRecorder writes
 * system hooks into the same journal, which shows their place in the frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Records every callback as "<name>.<callback>" into a shared journal.
class Recorder : public Behaviour {
public:
    Recorder(std::string name, std::vector<std::string>* journal) : m_name(std::move(name)), m_journal(journal) {}
    // Hooks let a test act from inside a callback, such as deactivating a node in the middle of
    // the activation walk.
    std::function<void()> onAwake, onEnable, onDisable, onStart, onUpdate;

    void Awake() override { log("Awake", onAwake); }
    void OnEnable() override { log("OnEnable", onEnable); }
    void OnDisable() override { log("OnDisable", onDisable); }
    void Start() override { log("Start", onStart); }
    void Update() override { log("Update", onUpdate); }
    void FixedUpdate() override { m_journal->push_back(m_name + ".FixedUpdate"); }
    void LateUpdate() override { m_journal->push_back(m_name + ".LateUpdate"); }
    void OnDestroy() override { m_journal->push_back(m_name + ".OnDestroy"); }

private:
    // The entry is written before the hook runs, so callbacks the hook triggers land after it in
    // the journal. Calling an empty std::function throws, hence the test for an unset hook.
    void log(const char* what, const std::function<void()>& hook) {
        m_journal->push_back(m_name + "." + what);
        if (hook) hook();
    }
    std::string m_name;
    // Borrowed, and still written to by OnDestroy, so it has to outlive the component.
    std::vector<std::string>* m_journal;
};

using Journal = std::vector<std::string>;

// Keeps the entries that end in suffix, in their order. The leading dot matters: ".Update" does
// not match "r.FixedUpdate" or "r.LateUpdate", while "Update" would match both. A full entry such
// as "late.Update" picks out one recorder.
Journal only(const Journal& j, const std::string& suffix) {
    Journal out;
    // The length is tested first, because the unsigned subtraction would wrap for an entry shorter
    // than the suffix and compare would throw.
    for (auto& s : j)
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(s);
    return out;
}

class LifecycleTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the runtime, whose teardown still records callbacks
    Runtime runtime;
    // Must stay below runtime: members are initialized in the order they are declared.
    Scene& scene = runtime.GetScene();
};

}  // namespace

TEST_F(LifecycleTest, ActivationVisitsParentFirstSiblingsAndComponentsInOrder) {
    Node* root = scene.CreateNode("root");
    // Switched off before any component is added, so Awake and OnEnable are held back until the
    // whole tree stands.
    root->SetActive(false);
    Node* a = root->CreateChild("a");
    Node* b = root->CreateChild("b");
    Node* a1 = a->CreateChild("a1");
    root->AddComponent<Recorder>("root", &journal);
    a->AddComponent<Recorder>("a#1", &journal);
    a->AddComponent<Recorder>("a#2", &journal);
    a1->AddComponent<Recorder>("a1", &journal);
    b->AddComponent<Recorder>("b", &journal);
    EXPECT_TRUE(journal.empty()) << "nothing runs under an inactive node";

    root->SetActive(true);
    // The walk is depth first: both components of a, then its child a1, and only then the sibling
    // b, although b was created before a1.
    Journal expected = {"root.Awake", "root.OnEnable", "a#1.Awake", "a#1.OnEnable", "a#2.Awake", "a#2.OnEnable",
                        "a1.Awake",   "a1.OnEnable",   "b.Awake",   "b.OnEnable"};
    EXPECT_EQ(journal, expected);

    journal.clear();
    root->SetActive(false);
    // Disabling goes parent first as well, not in reverse.
    EXPECT_EQ(journal, (Journal{"root.OnDisable", "a#1.OnDisable", "a#2.OnDisable", "a1.OnDisable", "b.OnDisable"}));

    journal.clear();
    root->SetActive(true);
    EXPECT_EQ(only(journal, ".Awake"), Journal{}) << "created runs once per lifetime";
    EXPECT_EQ(only(journal, ".OnEnable").size(), 5u);
}

TEST_F(LifecycleTest, NodeActivatedUnderInactiveParentStaysDormant) {
    Node* parent = scene.CreateNode("parent");
    parent->SetActive(false);
    Node* child = parent->CreateChild("child");
    child->AddComponent<Recorder>("child", &journal);
    // Toggling the child changes only its own flag. It stays inactive in the hierarchy while the
    // parent is off, so no callback may run.
    child->SetActive(false);
    child->SetActive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, CallbackThatDeactivatesItsOwnNodeStopsTheWalk) {
    Node* root = scene.CreateNode("root");
    root->SetActive(false);
    auto* first = root->AddComponent<Recorder>("first", &journal);
    root->AddComponent<Recorder>("second", &journal);
    Node* child = root->CreateChild("child");
    child->AddComponent<Recorder>("child", &journal);
    first->onEnable = [root] { root->SetActive(false); };

    root->SetActive(true);
    // The first component's disable runs inside its own enable; nothing else on that node or below runs.
    EXPECT_EQ(journal, (Journal{"first.Awake", "first.OnEnable", "first.OnDisable"}));
    EXPECT_FALSE(root->ActiveInHierarchy());

    // Left in place, the hook would switch the node off again on the next activation.
    first->onEnable = nullptr;
    journal.clear();
    root->SetActive(true);
    // The first component was awoken in the cut-off walk and only gets OnEnable. The other two
    // were not reached then, so their Awake comes now.
    EXPECT_EQ(journal, (Journal{"first.OnEnable", "second.Awake", "second.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, CallbackThatDeactivatesASiblingSkipsIt) {
    Node* root = scene.CreateNode("root");
    root->SetActive(false);
    Node* a = root->CreateChild("a");
    Node* b = root->CreateChild("b");
    // This runs while the walk is still at a, so b is already off when its turn comes. The node a
    // is untouched and goes on to OnEnable.
    a->AddComponent<Recorder>("a", &journal)->onAwake = [b] { b->SetActive(false); };
    b->AddComponent<Recorder>("b", &journal);
    root->SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, FrameOrderAndFirstFrameBeforeFirstUpdate) {
    Node* n = scene.CreateNode("n");
    n->AddComponent<Recorder>("r", &journal);
    // The node is active, so adding the component already recorded Awake and OnEnable.
    journal.clear();
    runtime.Step(0.02f);  // exactly one fixed step
    // Fixed steps come before Update in a frame, as the second step shows, and at that point of
    // the first frame the component has not had its Start.
    EXPECT_EQ(journal, (Journal{"r.Start", "r.Update", "r.LateUpdate"}))
        << "no fixed step reaches a behaviour before its first frame";
    journal.clear();
    runtime.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    Node* n = scene.CreateNode("n");
    n->AddComponent<Recorder>("r", &journal);
    runtime.Step();  // first frame
    journal.clear();
    runtime.RunFrames(60);  // one second of 1/60 s frames
    // One second in steps of 0.02 s gives 50. The tolerance of one covers the part of a step left
    // over at either end of the run.
    EXPECT_NEAR(static_cast<double>(only(journal, ".FixedUpdate").size()), 50.0, 1.0);
    EXPECT_EQ(only(journal, ".Update").size(), 60u);
    journal.clear();
    // At scale zero no scaled time builds up, so fixed steps stop, while frames go on and the
    // unscaled delta keeps its 1/60 s.
    Time::SetTimeScale(0.f);
    runtime.RunFrames(30);
    EXPECT_TRUE(only(journal, ".FixedUpdate").empty());
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.f / 60.f);
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameGetsStartOnlyWhenEnabledAgain) {
    Node* n = scene.CreateNode("n");
    auto* r = n->AddComponent<Recorder>("r", &journal);
    // Start is still owed at this point, because no frame has run since the component was added.
    r->SetEnabled(false);
    runtime.Step();
    EXPECT_TRUE(only(journal, ".Start").empty());
    r->SetEnabled(true);
    // A second frame follows so that a repeated Start would show in the count.
    runtime.Step();
    runtime.Step();
    EXPECT_EQ(only(journal, ".Start").size(), 1u);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextPass) {
    Node* n = scene.CreateNode("n");
    auto* r = n->AddComponent<Recorder>("r", &journal);
    bool added = false;
    // Update runs in both frames below; the flag keeps a second "late" from being added.
    r->onUpdate = [&] {
        if (added) return;
        added = true;
        n->AddComponent<Recorder>("late", &journal);
    };
    runtime.Step();
    EXPECT_EQ(only(journal, "late.Update"), Journal{}) << "no per-frame call before its first frame";
    runtime.Step();
    Journal lateCalls;
    // rfind with position 0 looks only at the start of the string, which makes this a prefix test.
    for (auto& s : journal)
        if (s.rfind("late.", 0) == 0) lateCalls.push_back(s);
    // The journal was not cleared, so this is everything "late" received over both frames: one
    // Start, and one Update and LateUpdate after it.
    EXPECT_EQ(lateCalls, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredAndHandlesTurnNull) {
    Node* n = scene.CreateNode("n");
    Node* child = n->CreateChild("child");
    auto* r = child->AddComponent<Recorder>("r", &journal);
    // The handles watch the child and its component while the parent is destroyed, so they also
    // show that destruction reaches down the tree.
    Handle<Node> nodeHandle(child);
    Handle<Recorder> componentHandle(r);
    Object::Destroy(n);
    EXPECT_TRUE(nodeHandle) << "destruction waits for the end of the frame";
    EXPECT_EQ(n->Find("child"), child);
    // After this step n, child and r point at destroyed objects; only the handles may still be
    // asked.
    runtime.Step();
    EXPECT_FALSE(nodeHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(componentHandle.Get(), nullptr);
    EXPECT_EQ(only(journal, ".OnDisable").size(), 1u);
    EXPECT_EQ(only(journal, ".OnDestroy").size(), 1u);
    EXPECT_EQ(scene.FindRoot("n"), nullptr);
}

TEST_F(LifecycleTest, DestroyingParentAndChildInOneFrameIsSafe) {
    Node* n = scene.CreateNode("n");
    Node* child = n->CreateChild("child");
    child->AddComponent<Recorder>("c", &journal);
    // The child is queued by itself and again through its parent, and the parent twice, yet
    // OnDestroy has to run once.
    Object::Destroy(child);
    Object::Destroy(n);
    Object::Destroy(n);
    runtime.Step();
    EXPECT_EQ(only(journal, ".OnDestroy").size(), 1u);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabled) {
    Node* n = scene.CreateNode("n");
    n->SetActive(false);
    auto* r = n->AddComponent<Recorder>("r", &journal);
    r->SetEnabled(false);
    n->SetActive(true);
    // Awake needs only an active node, while OnEnable also needs the component's own flag.
    EXPECT_EQ(journal, (Journal{"r.Awake"}));
    EXPECT_FALSE(r->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, ReparentingIntoInactiveParentDisables) {
    Node* active = scene.CreateNode("active");
    Node* inactive = scene.CreateNode("inactive");
    inactive->SetActive(false);
    Node* n = active->CreateChild("n");
    n->AddComponent<Recorder>("r", &journal);
    journal.clear();
    // The own flag of n stays true; only its state in the hierarchy changes. Moving it back
    // therefore brings OnEnable, without a second Awake.
    n->SetParent(inactive);
    EXPECT_EQ(journal, (Journal{"r.OnDisable"}));
    n->SetParent(active);
    EXPECT_EQ(journal, (Journal{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentLookupsRespectHierarchyOrderAndActivity) {
    Node* root = scene.CreateNode("root");
    Node* a = root->CreateChild("a");
    Node* b = root->CreateChild("b");
    Node* a1 = a->CreateChild("a1");
    auto* ra1 = a1->AddComponent<Recorder>("a1", &journal);
    auto* rb = b->AddComponent<Recorder>("b", &journal);
    a->SetActive(false);
    // With a switched off the plain search passes over a1 and finds b. Passing true includes
    // inactive nodes, and then a1 comes first because the subtree of a is searched before b.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), ra1);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{ra1, rb}));
    // The search starts at the node itself and finds its component although a, its parent, is off.
    EXPECT_EQ(a1->GetComponentInParent<Recorder>(), ra1);
    EXPECT_EQ(scene.FindFirstActive<Recorder>(), rb);
    a->SetActive(true);
    EXPECT_EQ(scene.FindFirstActive<Recorder>(), ra1);
}

namespace {
// Notes the system hooks a frame reaches.
class HookRecorder : public System {
public:
    explicit HookRecorder(Journal* journal) : m_journal(journal) {}
    const char* SystemName() const override { return "HookRecorder"; }
    void BeginFrame() override { m_journal->push_back("BeginFrame"); }
    void Render() override { m_journal->push_back("Render"); }
    void EndFrame() override { m_journal->push_back("EndFrame"); }

private:
    Journal* m_journal;
};
}  // namespace

TEST_F(LifecycleTest, AnUndrawnFrameRunsEverythingButTheDrawing) {
    // Hooks and component callbacks share one journal, so their relative order can be compared.
    runtime.AddSystem<HookRecorder>(&journal);
    runtime.GetScene().CreateNode("n")->AddComponent<Recorder>("n", &journal);
    // The false argument leaves out Render alone; BeginFrame and EndFrame still enclose the
    // updates. The step below omits it and draws.
    runtime.Step(0.05f, false);
    EXPECT_EQ(journal, (Journal{"n.Awake", "n.OnEnable", "BeginFrame", "n.Start", "n.Update", "n.LateUpdate", "EndFrame"}));
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    journal.clear();
    runtime.Step(0.01f);
    EXPECT_EQ(only(journal, "Render"), (Journal{"Render"}));
}
