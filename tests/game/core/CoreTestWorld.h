#pragma once
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PreferenceStore.h"

namespace tt_test {

// A fresh headless world for one game test: runtime, platform, an empty preference store in memory.
struct CoreTestWorld {
    CoreTestWorld() {
        engine::Log::SetPrinting(false);
        platform = runtime.AddSystem<engine::HeadlessPlatform>();
    }
    engine::Scene& Scene() { return runtime.GetScene(); }
    engine::Node* Root(const char* name) { return runtime.GetScene().CreateNode(name); }

    engine::PreferenceStore store;
    engine::Runtime runtime;
    engine::HeadlessPlatform* platform = nullptr;
};

}  // namespace tt_test
