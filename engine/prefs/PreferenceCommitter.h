#pragma once
#include "engine/core/System.h"

namespace engine {

// Ends each frame of the current preference store (its writes go to the writer thread in one
// batch) and waits for the disk when the app goes to the background, where it may be killed.
class PreferenceCommitter : public System {
public:
    const char* SystemName() const override { return "PreferenceCommitter"; }
    void EndFrame() override;
    void OnPause(bool paused) override;
};

}  // namespace engine
