#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "game/core/GameConfig.h"
#include "game/core/Singleton.h"

namespace SDK {

// The root behaviour of the services: it starts the whole level loop on its first frame.
class Managers : public Patterns::Singleton<Managers> {
    TT_TYPE(Managers)
public:
    // Keeps the configuration assets referenced by the scene so that they ship with it.
    std::vector<const GameConfig*> DummyReferences;

    void Serialize(engine::Archive& a) override;

protected:
    void Start() override;
};

}  // namespace SDK
