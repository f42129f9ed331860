/*
 * Builds the whole level loop in code, without any content files. The constructor assembles a
 * detached node tree with transition, popups, game manager and levels, has each part gather its
 * references, and then hands the tree to the scene. Tests call the game manager, step frames and
 * read the result through activeLevel and the popup nodes.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Managers.h"
#include "game/ui/GameTransition.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelFailed.h"
#include "game/ui/Popup_LevelStart.h"
#include "game/ui/Popup_LevelWin.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_test {

// Runs `fn` whenever its node becomes enabled (a probe inside a popup or level).
class EnableProbe : public engine::Behaviour {
public:
    // Empty until a test sets it, which is why OnEnable checks before calling.
    std::function<void()> fn;
    void OnEnable() override {
        if (fn) fn();
    }
};

// The services of the level loop built in code, as the main scene lays them out: transition,
// popups (each with a "Group"), game manager, a level set of `levels` levels, and Managers.
struct GameFlowWorld : CoreTestWorld {
    SDK::Ui::GameTransition* transition = nullptr;
    engine::ui::Image* black = nullptr;
    SDK::Ui::PopupManager* popups = nullptr;
    SDK::Ui::StartLogic::Popup_LevelStart* start = nullptr;
    SDK::Ui::Popup_LevelWin* win = nullptr;
    SDK::Ui::Popup_LevelFailed* fail = nullptr;
    SDK::GameManager* game = nullptr;
    LevelManager* levels = nullptr;
    std::vector<Level*> levelList;

    explicit GameFlowWorld(int levelCount = 3, bool withManagers = true) {
        runtime.AddSystem<engine::TweenManager>();
        // The tree stays outside the scene until Adopt takes ownership at the end, so all
        // references are gathered before the scene gets it.
        auto root = std::make_unique<engine::Node>("Managers");
        if (withManagers) root->AddComponent<SDK::Managers>();

        engine::Node* transitionNode = root->CreateChild("Transition");
        transition = transitionNode->AddComponent<SDK::Ui::GameTransition>();
        engine::Node* image = transitionNode->CreateChild("Black");
        black = image->AddComponent<engine::ui::Image>();
        black->SetColor({0.f, 0.f, 0.f, 1.f});
        // Starts hidden, so a test that finds it active knows that start-up switched it on.
        image->SetActive(false);
        transition->setRefs();

        engine::Node* popupNode = root->CreateChild("PopupManager");
        popups = popupNode->AddComponent<SDK::Ui::PopupManager>();
        start = addPopup<SDK::Ui::StartLogic::Popup_LevelStart>(popupNode, "Start");
        win = addPopup<SDK::Ui::Popup_LevelWin>(popupNode, "Win");
        fail = addPopup<SDK::Ui::Popup_LevelFailed>(popupNode, "Fail");
        // Must follow the three popups, because the manager can only collect children that already
        // exist. The same holds for the levels further down.
        popups->setRefs();

        game = root->CreateChild("GameManager")->AddComponent<SDK::GameManager>();

        engine::Node* levelRoot = root->CreateChild("LevelManager");
        levels = levelRoot->AddComponent<LevelManager>();
        for (int i = 1; i <= levelCount; ++i) {
            engine::Node* node = levelRoot->CreateChild("Level " + std::to_string(i));
            // All levels start inactive, so the one that becomes active was chosen by the level
            // loop.
            node->SetActive(false);
            levelList.push_back(node->AddComponent<Level>());
        }
        levels->setRefs();
        Scene().Adopt(std::move(root));
    }

    // The "Group" child has to exist before setRefs looks for it. The popup is left inactive, as a
    // closed one would be.
    template <class P>
    static P* addPopup(engine::Node* parent, const char* name) {
        engine::Node* node = parent->CreateChild(name);
        P* popup = node->AddComponent<P>();
        node->CreateChild("Group")->AddComponent<engine::ui::CanvasGroup>();
        node->SetActive(false);
        popup->setRefs();
        return popup;
    }

    // Gives the number of the first active level, counted from one like the stored number: with
    // the second of three active, i is 1 and the result is 2. Zero means none is active.
    int activeLevel() const {
        for (std::size_t i = 0; i < levelList.size(); ++i)
            if (levelList[i]->GetNode()->ActiveSelf()) return static_cast<int>(i) + 1;
        return 0;
    }
    void frames(int n) { runtime.RunFrames(n); }
};

}  // namespace tt_test
