#pragma once
#include "engine/content/Archive.h"

namespace SDK {

// A value for the switched-on / selected state and one for the switched-off / unselected state.
template <class T>
class VisualData {
public:
    T Active{};
    T Passive{};

    void Serialize(engine::Archive& a) {
        a("Active", Active);
        a("Passive", Passive);
    }
};

}  // namespace SDK
