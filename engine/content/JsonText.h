#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON text without ever throwing: a syntax error, a number beyond the double range or a
// document nested deeper than k_MaxDepth gives false and one sentence saying where and why.
class JsonText {
public:
    // Deep enough for any node tree we author, shallow enough that every recursive walk over a
    // document (loader, copies, checks) stays far from the stack's end, under the sanitizers too.
    static constexpr int k_MaxDepth = 128;

    // `comments` allows // and /* */ comments (content files); `error` is left empty on success.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, bool comments = true);
    // The same for a CBOR image (the parsed-content cache), under the same depth limit.
    static bool ParseCbor(const std::uint8_t* data, std::size_t size, nlohmann::json& out, std::string& error);
};

}  // namespace engine
