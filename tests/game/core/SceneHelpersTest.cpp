/*
 * Exercises the small extension helpers on live components: image alpha, rectangle insets,
 * component copying, button actions and a search through weak handles. Each test builds its own
 * world, puts its components on root nodes, calls the helper and reads the component back. Null
 * arguments are tried beside the normal ones, since the helpers are expected to answer them with
 * null, false, a zero token or no effect. Crate and Barrel serve the copy tests; Clicks serves
 * both the button and the array tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Archive.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ArrayExtension.h"
#include "game/core/ButtonExtension.h"
#include "game/core/ComponentExtension.h"
#include "game/core/ImageExtension.h"
#include "game/core/RectExtension.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using namespace SDK::Extensions;
using tt_test::CoreTestWorld;

TEST(ImageExtensionTest, SetAlphaKeepsTheColourChannels) {
    CoreTestWorld w;
    auto* image = w.Root("Image")->AddComponent<engine::ui::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.f});
    ImageExtension::SetAlpha(image, 0.35f);
    EXPECT_EQ(image->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.35f));
    ImageExtension::SetAlpha(nullptr, 0.5f);  // no image: nothing to do, nothing breaks
}

// Each side sets its own inset from the anchors and leaves the other three where they were.
TEST(RectExtensionTest, EachSideSetsItsInsetAndReturnsTheSameRectangle) {
    CoreTestWorld w;
    auto* rect = w.Root("Panel")->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->SetOffsetMin({1.f, 2.f});
    rect->SetOffsetMax({-3.f, -4.f});
    // The anchors span the whole parent, so OffsetMin holds the left and bottom insets directly.
    // Starting with four different offsets makes a write to the wrong side show up.
    EXPECT_EQ(RectExtension::Left(rect, 10.f), rect);
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(10.f, 2.f));
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(-3.f, -4.f));
    // OffsetMax is measured inward from the right and top edges, so an inset of 20 is stored as
    // -20.
    EXPECT_EQ(RectExtension::Right(rect, 20.f), rect);
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(-20.f, -4.f));
    EXPECT_EQ(RectExtension::Bottom(rect, 30.f), rect);
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(10.f, 30.f));
    // The returned rectangle feeds the next call: Left replaces the earlier 10 with 5, Top then
    // sets -40, and the bottom 30 and right -20 stay.
    EXPECT_EQ(RectExtension::Top(RectExtension::Left(rect, 5.f), 40.f), rect);
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(5.f, 30.f));
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(-20.f, -40.f));
    EXPECT_EQ(RectExtension::Top(nullptr, 1.f), nullptr);
}

class Crate : public engine::Behaviour {
public:
    int m_Count = 1;
    std::string m_Label = "crate";
    engine::Handle<engine::Node> m_Target;
    void Serialize(engine::Archive& a) override {
        a("m_Count", m_Count);
        a("m_Label", m_Label);
        a("m_Target", m_Target);
    }
};

// Adds no fields and inherits Serialize, so it differs from Crate by class alone; a refused copy
// cannot be blamed on differing data.
class Barrel : public Crate {};

TEST(ComponentExtensionTest, CopyTakesEveryFieldAndKeepsReferencesPointingAtTheSameObjects) {
    CoreTestWorld w;
    engine::Node* target = w.Root("Target");
    auto* model = w.Root("Model")->AddComponent<Crate>();
    model->m_Count = 7;
    model->m_Label = "seven";
    model->m_Target = target;
    auto* copy = w.Root("Copy")->AddComponent<Crate>();
    EXPECT_EQ(ComponentExtension::GetCopyOf<Crate>(copy, model), copy);
    EXPECT_EQ(copy->m_Count, 7);
    EXPECT_EQ(copy->m_Label, "seven");
    EXPECT_EQ(copy->m_Target.Get(), target);
    // The model is left as it was and the two stay independent.
    copy->m_Count = 8;
    EXPECT_EQ(model->m_Count, 7);

    engine::Node* holder = w.Root("Holder");
    // Unlike GetCopyOf, which fills a component that already exists, this puts a new Crate on the
    // holder and gives it the model's values.
    Crate* added = ComponentExtension::AddComponent(holder, model);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(holder->GetComponent<Crate>(), added);
    EXPECT_EQ(added->m_Label, "seven");
    EXPECT_EQ(added->m_Target.Get(), target);
}

// A subclass is another class: nothing is copied and the result is none.
TEST(ComponentExtensionTest, DifferentClassesGiveNoneAndCopyNothing) {
    CoreTestWorld w;
    auto* crate = w.Root("Crate")->AddComponent<Crate>();
    auto* barrel = w.Root("Barrel")->AddComponent<Barrel>();
    barrel->m_Count = 9;
    // A Barrel pointer converts to a Crate pointer, so the mismatch has to be found from the
    // objects' real classes at run time. Both directions are tried, and the counts 1 and 9 would
    // reveal a copy.
    EXPECT_EQ(ComponentExtension::GetCopyOf<Crate>(crate, barrel), nullptr);
    EXPECT_EQ(crate->m_Count, 1);
    EXPECT_EQ(ComponentExtension::GetCopyOf<Crate>(barrel, crate), nullptr);
    EXPECT_EQ(barrel->m_Count, 9);
    EXPECT_EQ(ComponentExtension::GetCopyOf<Crate>(crate, nullptr), nullptr);
}

class Clicks : public engine::Behaviour {
public:
    int count = 0;
    void onClick() { ++count; }
};

TEST(ButtonExtensionTest, SetAndRemoveActOnlyWithAButtonAndAnAction) {
    CoreTestWorld w;
    auto* button = w.Root("Button")->AddComponent<engine::ui::Button>();
    auto* clicks = w.Root("Clicks")->AddComponent<Clicks>();
    ButtonExtension::Set(button, clicks, &Clicks::onClick);
    ButtonExtension::Set<Clicks>(nullptr, clicks, &Clicks::onClick);
    ButtonExtension::Set<Clicks>(button, clicks, nullptr);
    // Only the first Set has both a button and an action, so one click counts 1; a repeated or
    // empty action would break that.
    button->Click();
    EXPECT_EQ(clicks->count, 1);
    ButtonExtension::Remove(button, clicks, &Clicks::onClick);
    button->Click();
    EXPECT_EQ(clicks->count, 1);

    int free = 0;
    // This overload returns a token, and 0 means that nothing was subscribed, whether the button
    // or the function is the missing part.
    EXPECT_EQ(ButtonExtension::Set(nullptr, [&] { ++free; }), 0u);
    EXPECT_EQ(ButtonExtension::Set(button, std::function<void()>{}), 0u);
    engine::EventToken token = ButtonExtension::Set(button, [&] { ++free; });
    EXPECT_NE(token, 0u);
    button->Click();
    EXPECT_EQ(free, 1);
    // Callables held in a std::function cannot be compared with each other, so a lambda is removed
    // by its token.
    ButtonExtension::Remove(button, token);
    button->Click();
    EXPECT_EQ(free, 1);
}

// Component arrays hold weak handles: a destroyed element is an empty slot, skipped like one.
TEST(ArrayExtensionTest, ContainsOverHandlesSkipsEmptyAndDestroyedSlots) {
    CoreTestWorld w;
    auto* a = w.Root("A")->AddComponent<Clicks>();
    auto* b = w.Root("B")->AddComponent<Clicks>();
    auto* gone = w.Root("Gone")->AddComponent<Clicks>();
    // The wanted element sits last, so the search has to get past an empty slot and, later, a
    // destroyed one to reach it.
    std::vector<engine::Handle<Clicks>> slots{engine::Handle<Clicks>(), engine::Handle<Clicks>(gone), engine::Handle<Clicks>(b)};
    EXPECT_TRUE(ArrayExtension::Contains(&slots, b));
    EXPECT_TRUE(ArrayExtension::Contains(&slots, gone));
    EXPECT_FALSE(ArrayExtension::Contains(&slots, a));
    // Slot 0 is empty, yet a search for null answers false: an empty slot does not count as a
    // match.
    EXPECT_FALSE(ArrayExtension::Contains(&slots, static_cast<Clicks*>(nullptr)));
    EXPECT_FALSE(ArrayExtension::Contains(static_cast<std::vector<engine::Handle<Clicks>>*>(nullptr), b));
    engine::Object::Destroy(gone->GetNode());
    // Destroy is followed by a frame before the handle is read, and by then it yields null while
    // the slot itself stays in the vector.
    w.runtime.RunFrames(1);
    EXPECT_EQ(slots[1].Get(), nullptr);
    EXPECT_TRUE(ArrayExtension::Contains(&slots, b));
}

}  // namespace
