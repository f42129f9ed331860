/*
 * Construction raises the store's batch depth and destruction lowers it again, so the store must
 * outlive the batch object.
 */
#include "engine/prefs/PreferenceBatch.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"

namespace engine {

PreferenceBatch::PreferenceBatch() : PreferenceBatch(Prefs::Store()) {}

PreferenceBatch::PreferenceBatch(PreferenceStore& store) : m_store(store) { m_store.BeginBatch(); }

PreferenceBatch::~PreferenceBatch() { m_store.EndBatch(); }

}  // namespace engine
