#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The bytes of the soundtrack the game ships (content/sounds/soundtrack.ogg).
inline std::vector<std::uint8_t> ShippedSoundtrack() {
    std::ifstream file(std::string(TT_CONTENT_DIR) + "/sounds/soundtrack.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
