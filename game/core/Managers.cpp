/*
 * Launches the game by calling GameManager's StartGame from its own Start, after the base class's
 * Start.
 */
#include "game/core/Managers.h"

#include "game/core/GameManager.h"

namespace SDK {

void Managers::Serialize(engine::Archive& a) {
    Singleton::Serialize(a);
    a("DummyReferences", DummyReferences);
}

void Managers::Start() {
    Singleton::Start();
    GameManager::Instance()->StartGame();
}

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::Managers)
