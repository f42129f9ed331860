#pragma once
#include "engine/ui/RectTransform.h"

namespace SDK::Extensions {

// Insets of a rectangle from its anchors, one side at a time; each returns the same rectangle.
class RectExtension {
public:
    static engine::ui::RectTransform* Left(engine::ui::RectTransform* rect, float value) {
        if (rect) rect->SetOffsetMin({value, rect->OffsetMin().y});
        return rect;
    }
    // Right and top insets run inwards, so the upper-right offset takes minus the value.
    static engine::ui::RectTransform* Right(engine::ui::RectTransform* rect, float value) {
        if (rect) rect->SetOffsetMax({-value, rect->OffsetMax().y});
        return rect;
    }
    static engine::ui::RectTransform* Bottom(engine::ui::RectTransform* rect, float value) {
        if (rect) rect->SetOffsetMin({rect->OffsetMin().x, value});
        return rect;
    }
    static engine::ui::RectTransform* Top(engine::ui::RectTransform* rect, float value) {
        if (rect) rect->SetOffsetMax({rect->OffsetMax().x, -value});
        return rect;
    }
};

}  // namespace SDK::Extensions
