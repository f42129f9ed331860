#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace SDK::Ui::Utilities {

// Fits its rectangle into the screen's safe area once, when created (no refit on rotation).
class SafeArea : public engine::Behaviour {
    TT_TYPE(SafeArea)
public:
    void SetRefs();
    void setRefs() override { SetRefs(); }
    void Awake() override;

private:
    engine::Handle<engine::ui::RectTransform> m_OwnRect;
};

}  // namespace SDK::Ui::Utilities
