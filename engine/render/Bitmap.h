#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A CPU-side RGBA8 picture, rows from the top. Textures, glyph atlases and sprites start here.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    Bitmap() = default;
    Bitmap(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});
    bool Empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 c);
    // The next smaller mipmap level (each side halved, rounded down, at least 1): every pixel
    // the average of the 2x2 block under it, an odd last row or column folded into its neighbour.
    Bitmap HalfSize() const;
};

}  // namespace engine
