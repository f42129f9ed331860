/*
 * Spends what remains of a frame's budget, counted from BeginFrame, on waiting assets one by one.
 */
#include "engine/content/PendingAssetLoader.h"

#include "engine/content/AssetDatabase.h"

namespace engine {

void PendingAssetLoader::EndFrame() {
    if (++m_frame <= k_QuietFrames) return;
    while (std::chrono::steady_clock::now() - m_frameStart < m_frameBudget) {
        if (!m_database.LoadNextPending()) return;
        ++m_reads;
    }
}

}  // namespace engine
