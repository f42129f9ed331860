#pragma once
#include "engine/core/Component.h"

namespace SDK::Patterns {

// Behaviour base of the singleton family; T is the singleton class that builds on it.
template <class T>
class SingletonBase : public engine::Behaviour {
public:
    // The creation callback; Singleton replaces it with the instance bookkeeping.
    void Awake() override {}
};

}  // namespace SDK::Patterns
