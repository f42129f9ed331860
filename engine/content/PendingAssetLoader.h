#pragma once
#include <chrono>

#include "engine/core/System.h"

namespace engine {

class AssetDatabase;

// Reads the assets that wait for their first use (AssetDatabase::LoadOnFirstUse) ahead of it,
// at the end of light frames, so a level that needs them finds them read and its first frame
// does not pay for them. A frame that already took k_FrameBudget reads nothing.
class PendingAssetLoader final : public System {
public:
    // Time a frame may reach with the reads included; one read may go past it (a few 0.1 ms).
    static constexpr std::chrono::microseconds k_FrameBudget{1000};
    // The first frames build the first level: nothing is read ahead in them.
    static constexpr int k_QuietFrames = 3;

    explicit PendingAssetLoader(AssetDatabase& database, std::chrono::microseconds frameBudget = k_FrameBudget)
        : m_database(database), m_frameBudget(frameBudget) {}
    const char* SystemName() const override { return "PendingAssetLoader"; }
    void BeginFrame() override { m_frameStart = std::chrono::steady_clock::now(); }
    void EndFrame() override;

    int Reads() const { return m_reads; }

private:
    AssetDatabase& m_database;
    std::chrono::microseconds m_frameBudget;
    std::chrono::steady_clock::time_point m_frameStart = std::chrono::steady_clock::now();
    int m_frame = 0;
    int m_reads = 0;
};

}  // namespace engine
