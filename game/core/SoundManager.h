#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/core/SoundManagerBase.h"

namespace SDK {

// The game's sound service: starts the default soundtrack as soon as it exists.
class SoundManager : public SoundManagerBase {
    TT_TYPE(SoundManager)
protected:
    void OnAwakeEvent() override;
};

}  // namespace SDK
