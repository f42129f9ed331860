#pragma once
#include "engine/ui/Image.h"

namespace SDK::Extensions {

class ImageExtension {
public:
    // Replaces only the alpha of the image's colour; red, green and blue stay as authored.
    static void SetAlpha(engine::ui::Image* image, float alpha) {
        if (!image) return;
        glm::vec4 colour = image->Color();
        colour.a = alpha;
        image->SetColor(colour);
    }
};

}  // namespace SDK::Extensions
