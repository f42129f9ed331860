/*
 * Pins down how a singleton component is found, created, deduplicated and refused after quitting.
 * Adding a component to a live root wakes it at once, while a detached tree wakes only when the
 * scene adopts it; the tests choose between the two to control who asks first. Log captures start
 * just before the step under test, because the number of lines is often part of the expectation.
 * Expected texts contain the class name with its namespace, so renaming either breaks them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/Singleton.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_singleton_test {

// Counts its callbacks, so a test can tell an accepted instance, with one awake event, from a
// rejected duplicate, with no awake event and no enable.
class Service : public SDK::Patterns::Singleton<Service> {
public:
    int awakeEvents = 0;
    int enables = 0;
    void OnEnable() override { ++enables; }

protected:
    void OnAwakeEvent() override { ++awakeEvents; }
};

class OtherService : public SDK::Patterns::Singleton<OtherService> {};

// Asks for the Service while the scene is still being activated, before the Service's own Awake.
class EarlyAsker : public engine::Behaviour {
public:
    Service* seen = nullptr;
    void Awake() override { seen = Service::Instance(); }
};

using tt_test::CoreTestWorld;
using engine::LogLevel;

TEST(SingletonTest, DuplicateDestroysItsOwnNodeSilentlyAndOnlyTheFirstGetsAwakeEvent) {
    CoreTestWorld w;
    engine::Log::Capture log;
    auto* first = w.Root("First")->AddComponent<Service>();
    engine::Node* secondNode = w.Root("Second");
    auto* second = secondNode->AddComponent<Service>();
    EXPECT_EQ(first->awakeEvents, 1);
    EXPECT_EQ(second->awakeEvents, 0);
    EXPECT_EQ(second->enables, 0);
    // The duplicate is only marked here, so its counters can still be read; the node leaves the
    // scene during the Step below.
    EXPECT_TRUE(secondNode->IsDestroyRequested());
    EXPECT_EQ(Service::Instance(), first);
    w.runtime.Step();
    EXPECT_EQ(w.Scene().FindRoot("Second"), nullptr);
    EXPECT_NE(w.Scene().FindRoot("First"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SingletonTest, InstanceAskedBeforeTheCreationCallbackFindsTheSceneObjectWhichIsNoDuplicate) {
    CoreTestWorld w;
    auto tree = std::make_unique<engine::Node>("Managers");
    // Asker is created before Service so that its Awake comes first during Adopt. The lookup must
    // then find a service that has not woken yet, and that service must later recognise itself as
    // the instance.
    auto* asker = tree->CreateChild("Asker")->AddComponent<EarlyAsker>();
    auto* service = tree->CreateChild("Service")->AddComponent<Service>();
    w.Scene().Adopt(std::move(tree));
    EXPECT_EQ(asker->seen, service);
    EXPECT_EQ(service->awakeEvents, 1);
    EXPECT_FALSE(service->GetNode()->IsDestroyRequested());
}

TEST(SingletonTest, MissingServiceIsCreatedOnceAtTheRootWithOneInformationLine) {
    CoreTestWorld w;
    engine::Log::Capture log;
    EXPECT_TRUE(OtherService::IsInstanceNull());
    OtherService* created = OtherService::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetNode()->Parent(), nullptr);
    EXPECT_EQ(created->GetNode()->Name(), "[Singleton] tt_singleton_test::OtherService");
    EXPECT_EQ(OtherService::Instance(), created);
    // The second Instance call adds no line. The class name appears twice in the text because the
    // created node's own name ends the message.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text,
              "[Singleton] An instance of 'tt_singleton_test::OtherService' was created: [Singleton] tt_singleton_test::OtherService");
}

TEST(SingletonTest, DestroyedInstanceIsSearchedAgainAndInactiveOrDisabledOnesAreSkipped) {
    CoreTestWorld w;
    auto* first = w.Root("First")->AddComponent<Service>();
    engine::Node* hidden = w.Root("Hidden");
    // Switched off before the component is added, so this Service does not wake and is not treated
    // as a duplicate of the first.
    hidden->SetActive(false);
    hidden->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), first);
    engine::Object::Destroy(first->GetNode());
    w.runtime.Step();
    engine::Log::Capture log;
    Service* next = Service::Instance();
    ASSERT_NE(next, nullptr);
    // With the first one gone, the search passes over the hidden Service and a new one is created,
    // which accounts for the single information line.
    EXPECT_NE(next->GetNode(), hidden);
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
}

TEST(SingletonTest, FoundLineOnlyWhenTheFoundObjectAsksForLogs) {
    for (bool logsOn : {true, false}) {
        CoreTestWorld w;
        auto tree = std::make_unique<engine::Node>("Managers");
        tree->CreateChild("Asker")->AddComponent<EarlyAsker>();
        auto* service = tree->CreateChild("Service")->AddComponent<Service>();
        service->SetIsSingletonLogsEnabled(logsOn);
        // Capturing starts before Adopt because the lookup, and with it the line, happens in the
        // asker's Awake.
        engine::Log::Capture log;
        w.Scene().Adopt(std::move(tree));
        EXPECT_EQ(log.Contains("[Singleton] Found instance of 'tt_singleton_test::Service': Service", LogLevel::Info), logsOn);
        EXPECT_EQ(log.Lines().size(), logsOn ? 1u : 0u);
    }
}

TEST(SingletonTest, DontDestroyLoadMovesTheNodeToTheSceneRoot) {
    CoreTestWorld w;
    auto tree = std::make_unique<engine::Node>("Parent");
    auto* service = tree->CreateChild("Child")->AddComponent<Service>();
    // Set while the tree is still detached, so the flag is already there when the service wakes.
    // The move to the root must not cause a second awake event.
    service->DontDestroyLoad = true;
    w.Scene().Adopt(std::move(tree));
    EXPECT_EQ(service->GetNode()->Parent(), nullptr);
    EXPECT_EQ(w.Scene().FindRoot("Child"), service->GetNode());
    EXPECT_EQ(service->awakeEvents, 1);
}

TEST(SingletonTest, AfterAppQuitAMissingServiceIsNotCreated) {
    CoreTestWorld w;
    auto* service = w.Root("Service")->AddComponent<Service>();
    // Quit comes before the destruction, so the lookup finds no instance in an app that is
    // quitting: it returns null with a warning instead of creating one.
    w.runtime.Quit();
    engine::Object::Destroy(service->GetNode());
    w.runtime.Step();
    engine::Log::Capture log;
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] IsQuitting Instance 'tt_singleton_test::Service' is null, returning.", LogLevel::Warning));
    // A new live instance means the app runs again.
    auto* again = w.Root("Again")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), again);
}

}  // namespace tt_singleton_test
