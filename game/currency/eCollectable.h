#pragma once
#include "engine/content/Enum.h"

namespace SDK {

// The kinds of collectable; a member's name is the preference key of its balance.
enum class eCollectable { Coin = 0 };

}  // namespace SDK

TT_ENUM(SDK::eCollectable, {SDK::eCollectable::Coin, "Coin"})
