#include "engine/content/Prefab.h"

namespace engine {

// Registered so that a field of type Prefab* reports "Prefab" when given a different asset.
TT_REGISTER_ASSET(Prefab)

}  // namespace engine
