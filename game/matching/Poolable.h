#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace GameplayLogic::Matching {

// Anything a pool hands out; asks its pool to take it back through onTakenBack.
class Poolable : public engine::Behaviour {
public:
    engine::Event<Poolable*> onTakenBack;

    void Awake() override {}
    void OnEnable() override {}
    void OnDisable() override {}

protected:
    void takeBack() { onTakenBack.Invoke(this); }
};

}  // namespace GameplayLogic::Matching
