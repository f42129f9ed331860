/*
 * Fills, reads and shrinks RGBA8 pictures held as one flat byte array, four bytes per pixel, row
 * after row. Reads and writes outside the picture are harmless: At returns transparent black and
 * Set does nothing. HalfSize builds one mipmap level, and makeTexture in GlRenderer.cpp calls it
 * repeatedly to get a whole chain.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <utility>

namespace engine {

// The cast comes first so that the product is computed in size_t and not in int.
Bitmap::Bitmap(int w, int h, glm::u8vec4 fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4) {
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

glm::u8vec4 Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Bitmap Bitmap::HalfSize() const {
    if (Empty()) return {};
    Bitmap half(std::max(1, width / 2), std::max(1, height / 2));
    // Source columns [x0, x1) and rows [y0, y1) under one pixel of the smaller picture.
    auto span = [](int i, int small, int big) {
        // Five columns shrink to two: pixel 0 takes columns 0 to 1, and pixel 1, being the last,
        // takes 2 to 4. A side of 1 stays 1 and reads its single column.
        int from = big == 1 ? 0 : i * 2;
        int to = i == small - 1 ? big : from + 2;
        return std::pair{from, to};
    };
    for (int y = 0; y < half.height; ++y) {
        auto [y0, y1] = span(y, half.height, height);
        for (int x = 0; x < half.width; ++x) {
            auto [x0, x1] = span(x, half.width, width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(sy) * width + x0) * 4];
                for (int sx = x0; sx < x1; ++sx, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            std::uint8_t* d = &half.pixels[(static_cast<std::size_t>(y) * half.width + x) * 4];
            // Adding n / 2 rounds to nearest: 0, 0, 0 and 255 give (255 + 2) / 4 = 64.
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return half;
}

}  // namespace engine
