/*
 * Drives the settings panel through real button clicks in a headlessly loaded main scene, stepping
 * frames by hand so that states in the middle of an animation can be checked. A shared world finds
 * the settings button and the panel and counts the panel's open and close events; the tests
 * compare those counts with what is active on screen. The switch tests open the panel first, then
 * follow a click from the item to the stored preference, the change event and the icon.
 */
#include <gtest/gtest.h>

#include "game/core/GameConfig.h"
#include "game/core/StorageManager.h"
#include "game/ui/ButtonSettings.h"
#include "game/ui/MusicItem.h"
#include "game/ui/Popup_Settings.h"
#include "game/ui/SoundItem.h"
#include "game/ui/VibrationItem.h"
#include "tests/game/ui/ScreensWorld.h"

namespace {

using tt_test::ScreensWorld;
using namespace SDK::Ui::Settings;

struct SettingsWorld : ScreensWorld {
    ButtonSettings* button = nullptr;
    Popup_Settings* panel = nullptr;
    int opened = 0, closed = 0;
    engine::EventToken openToken = 0, closeToken = 0;
    SettingsWorld() {
        // The base constructor has already loaded the scene and waited for the first level, so the
        // lookups here have something to find.
        button = Scene().FindFirstActive<ButtonSettings>();
        panel = popup<Popup_Settings>();
        openToken = Popup_Settings::onOpen.Add([this] { ++opened; });
        closeToken = Popup_Settings::onClose.Add([this] { ++closed; });
    }
    ~SettingsWorld() {
        // The events are static and outlive this object, while the listeners capture this; left
        // registered, they would write to a dead world in a later test. This body runs before the
        // base destructor clears the scene.
        Popup_Settings::onOpen.Remove(openToken);
        Popup_Settings::onClose.Remove(closeToken);
    }
    // The button toggles, so call this only while the panel is closed. The 25 frames outlast the
    // opening, which the first test sees finished after 22.
    void openPanel() {
        button->Button()->Click();
        frames(25);
    }
};

TEST(SettingsButtonTest, ADoubleTapOpensOnceAndTheNextTapClosesAfterTheAnimation) {
    SettingsWorld w;
    ASSERT_NE(w.button, nullptr);
    ASSERT_NE(w.panel, nullptr);
    w.button->Button()->Click();
    // The first click has already made the button non-interactable, so this one must not count as
    // a close.
    w.button->Button()->Click();
    EXPECT_TRUE(ScreensWorld::open(w.panel));
    EXPECT_FALSE(w.button->Button()->IsInteractable());
    EXPECT_FALSE(w.panel->ButtonBlock()->ActiveSelf());
    w.frames(6);  // 0.1 s: wide but squashed
    EXPECT_NEAR(w.panel->Body()->GetNode()->LocalScale().x, 1.f, 1e-3f);
    EXPECT_NEAR(w.panel->Body()->GetNode()->LocalScale().y, 0.23f, 1e-3f);
    w.button->Button()->Click();
    // 6 + 16 = 22 frames since the opening click; the tap at frame 6 must have been dropped, not
    // queued as a close.
    w.frames(16);  // 0.35 s in all
    EXPECT_EQ(w.opened, 1);
    EXPECT_EQ(w.closed, 0);
    EXPECT_TRUE(w.panel->ButtonBlock()->ActiveSelf());
    EXPECT_EQ(w.panel->Body()->GetNode()->LocalScale(), glm::vec3(1.f));
    ASSERT_TRUE(w.button->Button()->IsInteractable());
    w.button->Button()->Click();
    EXPECT_FALSE(w.panel->ButtonBlock()->ActiveSelf());
    w.frames(22);
    EXPECT_EQ(w.closed, 1);
    EXPECT_FALSE(ScreensWorld::open(w.panel));
    EXPECT_TRUE(w.button->Button()->IsInteractable());
    w.button->Button()->Click();
    w.frames(22);
    EXPECT_EQ(w.opened, 2);
}

TEST(SettingsButtonTest, StartingALevelClosesTheOpenPanelAndHidesTheButtonUntilTheNextReset) {
    SettingsWorld w;
    w.openPanel();
    ASSERT_EQ(w.opened, 1);
    w.start()->ButtonPlay()->Click();
    EXPECT_FALSE(w.button->Icon()->ActiveSelf());
    EXPECT_FALSE(w.button->Image()->RaycastTarget());
    EXPECT_FALSE(w.button->Button()->IsInteractable());
    // The closing runs over frames: at 10 the panel is still active, at 10 + 12 = 22 it is gone
    // and the close event has fired once.
    w.frames(10);
    EXPECT_TRUE(ScreensWorld::open(w.panel));  // still squashing
    w.frames(12);
    EXPECT_EQ(w.closed, 1);
    EXPECT_FALSE(ScreensWorld::open(w.panel));
    // The end of the animation re-arms the button, but it stays out of sight and out of reach.
    EXPECT_FALSE(w.button->Icon()->ActiveSelf());
    EXPECT_FALSE(w.button->Image()->RaycastTarget());
    // Another second of play shows that time alone does not bring the button back; only the level
    // load below does.
    w.frames(60);
    EXPECT_FALSE(w.button->Icon()->ActiveSelf());
    w.game()->LoadLevel();
    w.until([&] { return ScreensWorld::open(w.start()); }, 120);
    EXPECT_TRUE(w.button->Icon()->ActiveSelf());
    EXPECT_TRUE(w.button->Button()->IsInteractable());
    EXPECT_TRUE(w.button->Image()->RaycastTarget());
}

// The backdrop and the close button each close a fully open panel, and the settings button opens
// it again afterwards; a tap during the opening animation does nothing.
TEST(SettingsButtonTest, ABackdropTapOrTheCloseButtonClosesTheOpenPanel) {
    SettingsWorld w;
    for (bool backdrop : {true, false}) {
        SCOPED_TRACE(backdrop ? "backdrop" : "close button");
        auto tap = [&] {
            engine::ui::Button* b = backdrop ? w.panel->BackdropButton() : w.panel->CloseButton();
            ASSERT_NE(b, nullptr);
            b->Click();
        };
        // The world is shared by both passes, so the count carries over: 0 to 1 for the backdrop,
        // then 1 to 2 for the close button.
        const int closedBefore = w.closed;
        w.button->Button()->Click();
        // Three frames in, the panel is still opening, so the first tap must leave it open and the
        // count unchanged.
        w.frames(3);
        tap();
        w.frames(25);
        EXPECT_TRUE(ScreensWorld::open(w.panel));
        EXPECT_EQ(w.closed, closedBefore);
        tap();
        w.frames(25);
        EXPECT_EQ(w.closed, closedBefore + 1);
        EXPECT_FALSE(ScreensWorld::open(w.panel));
        EXPECT_TRUE(w.button->Button()->IsInteractable());
    }
    w.button->Button()->Click();
    w.frames(25);
    EXPECT_TRUE(ScreensWorld::open(w.panel));
    // Centred on the screen, whatever its size.
    const auto* body = w.panel->Body();
    EXPECT_EQ(body->AnchorMin(), glm::vec2(0.5f));
    EXPECT_EQ(body->AnchoredPosition(), glm::vec2(0.f));
}

// One body for all the switches: Item is the component to click, and recordOf picks the stored
// record whose change event is watched. A failed ASSERT leaves only this function, so the
// remaining switches are still checked.
template <class Item, class R>
void checkSwitch(const char* key, R recordOf) {
    SettingsWorld w;
    SDK::Savings::AudioDataBase& record = recordOf(*SDK::Savings::StorageManager::Instance());
    w.openPanel();
    // Searched after opening, because the search finds only active components.
    auto* item = w.Scene().FindFirstActive<Item>();
    ASSERT_NE(item, nullptr);
    const auto colors = GameConfig::Instance()->Popup().SettingsIconColor;
    // A fresh install has every switch on, shown with the authored icon.
    EXPECT_FALSE(engine::Prefs::HasKey(key));
    EXPECT_EQ(item->Icon()->GetSprite(), item->IconSpriteOn());
    EXPECT_EQ(item->Icon()->Color(), colors.Active);
    int changes = 0;
    auto token = record.onValueChanged.Add([&] { ++changes; });
    item->Button()->Click();
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt(key, -1), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(item->Icon()->GetSprite(), item->IconSpriteOff());
    EXPECT_NE(item->IconSpriteOff(), item->IconSpriteOn());
    EXPECT_EQ(item->Icon()->Color(), colors.Passive);
    item->Button()->Click();
    EXPECT_EQ(engine::Prefs::GetInt(key, -1), 1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(item->Icon()->GetSprite(), item->IconSpriteOn());
    // The stored value goes 0, 1, 0 over the three clicks, so the reopened panel has to show the
    // off icon rather than the default on.
    item->Button()->Click();
    // The listener refers to the local counter, so it is removed before that goes out of scope.
    record.onValueChanged.Remove(token);
    // Shown afresh from the store at the next opening.
    w.button->Button()->Click();
    w.frames(25);
    w.openPanel();
    EXPECT_EQ(item->Icon()->GetSprite(), item->IconSpriteOff());
}

TEST(SettingsSwitchTest, EachSwitchStoresOneOrZeroUnderItsKeyAndShowsItsState) {
    {
        SCOPED_TRACE("music");
        // The explicit reference return type matters: a deduced one would return by value, which
        // cannot bind to the non-const reference in checkSwitch.
        checkSwitch<MusicItem>("Music", [](SDK::Savings::StorageManager& s) -> SDK::Savings::AudioDataBase& { return s.Music(); });
    }
    {
        SCOPED_TRACE("sound");
        checkSwitch<SoundItem>("Sound", [](SDK::Savings::StorageManager& s) -> SDK::Savings::AudioDataBase& { return s.Sound(); });
    }
    {
        SCOPED_TRACE("vibration");
        checkSwitch<VibrationItem>("Vibration", [](SDK::Savings::StorageManager& s) -> SDK::Savings::AudioDataBase& { return s.Vibration(); });
    }
}

}  // namespace
