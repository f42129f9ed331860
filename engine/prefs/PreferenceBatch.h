#pragma once

namespace engine {

class PreferenceStore;

// Groups every preference write made during its lifetime into one durable transaction: after a
// crash or a kill either all of them are in the store or none is. Batches nest.
class PreferenceBatch {
public:
    // On the current store (the one the Prefs facade reaches).
    PreferenceBatch();
    explicit PreferenceBatch(PreferenceStore& store);
    ~PreferenceBatch();
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;

private:
    PreferenceStore& m_store;
};

}  // namespace engine
