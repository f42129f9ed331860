/*
 * Both hooks act on whichever store is current and do nothing when none is live; a resume needs no
 * work.
 */
#include "engine/prefs/PreferenceCommitter.h"

#include "engine/prefs/PreferenceStore.h"

namespace engine {

void PreferenceCommitter::EndFrame() {
    if (PreferenceStore* store = PreferenceStore::Current()) store->CommitFrame();
}

void PreferenceCommitter::OnPause(bool paused) {
    if (!paused) return;
    if (PreferenceStore* store = PreferenceStore::Current()) store->Flush();
}

}  // namespace engine
