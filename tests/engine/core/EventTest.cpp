/*
 * Pins down how Event keeps and calls its subscribers: how a member function is matched on
 * removal, what duplicates do, what a change during a raise affects, and what happens once the
 * target is destroyed. Handlers write into a journal or a counter, so the tests can compare the
 * calls made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// Two handlers with the same signature, so a removal has to match both object and function. The
// journal is borrowed and shared, which makes the order across listeners visible.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnA(int v) { journal->push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { journal->push_back(name + ".B" + std::to_string(v)); }
};
}  // namespace

TEST(Event, MemberFunctionsAreRemovedByObjectAndFunctionIdentity) {
    std::vector<std::string> j;
    Listener x{&j, "x"}, y{&j, "y"};
    Event<int> e;
    e.Add(&x, &Listener::OnA);
    e.Add(&x, &Listener::OnB);
    e.Add(&y, &Listener::OnA);
    e.Remove(&x, &Listener::OnA);  // only x.OnA goes: same object, other function stays
    e.Remove(&y, &Listener::OnB);  // not subscribed: nothing happens
    e.Invoke(1);
    EXPECT_EQ(j, (std::vector<std::string>{"x.B1", "y.A1"}));
}

TEST(Event, DuplicateSubscriptionsAreCalledTwiceAndRemovedOneAtATime) {
    std::vector<std::string> j;
    Listener x{&j, "x"};
    Event<int> e;
    e.Add(&x, &Listener::OnA);
    e.Add(&x, &Listener::OnA);
    e.Invoke(1);
    // Takes off one of the two entries, so raise 2 still reaches x once.
    e.Remove(&x, &Listener::OnA);
    e.Invoke(2);
    e.Remove(&x, &Listener::OnA);
    e.Invoke(3);
    EXPECT_EQ(j, (std::vector<std::string>{"x.A1", "x.A1", "x.A2"}));
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, RaiseCallsTheSnapshotTakenAtRaiseTime) {
    std::vector<std::string> j;
    Event<> e;
    // Declared first because the handler below captures it by reference. It gets its real value
    // before any raise.
    EventToken second = 0;
    e.Add([&] {
        j.push_back("first");
        e.Remove(second);               // removing a later handler does not stop it this time
        e.Add([&] { j.push_back("added"); });  // adding affects only the next raise
    });
    second = e.Add([&] { j.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(j, (std::vector<std::string>{"first", "second"}));
    j.clear();
    // The first handler runs again and subscribes another "added", which has to wait for a third
    // raise, so the word appears once here.
    e.Invoke();
    EXPECT_EQ(j, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, HandlersOfADestroyedObjectAreSkipped) {
    Runtime runtime;
    struct Target : Behaviour {
        int calls = 0;
        void Hit() { ++calls; }
    };
    Node* n = runtime.GetScene().CreateNode("n");
    auto* t = n->AddComponent<Target>();
    Event<> e;
    e.Add(t, &Target::Hit);
    e.Invoke();
    EXPECT_EQ(t->calls, 1);
    Object::Destroy(n);
    // Destroy is deferred; the step carries it out.
    runtime.Step();
    e.Invoke();  // must not touch freed memory (ASan run catches it)
    SUCCEED();
}

TEST(Event, RaisingWithNoSubscribersDoesNothing) {
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Invoke(5);
    e.Remove(123);
    EXPECT_EQ(e.SubscriberCount(), 0u);
}
