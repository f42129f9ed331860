#include "engine/content/JsonText.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace engine {

namespace {

using nlohmann::json;

// Builds the document through the library's own builder, but stops at the first error (kept as
// text instead of thrown) and refuses to open an object or array past the depth limit.
class LimitedBuilder {
public:
    LimitedBuilder(json& out, std::string_view text) : m_dom(out, /*allow_exceptions=*/false), m_text(text) {}

    bool null() { return m_dom.null(); }
    bool boolean(bool v) { return m_dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return m_dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return m_dom.number_float(v, s); }
    bool string(json::string_t& v) { return m_dom.string(v); }
    bool binary(json::binary_t& v) { return m_dom.binary(v); }
    bool key(json::string_t& v) { return m_dom.key(v); }
    bool start_object(std::size_t n) { return deeper() && m_dom.start_object(n); }
    bool end_object() {
        --m_depth;
        return m_dom.end_object();
    }
    bool start_array(std::size_t n) { return deeper() && m_dom.start_array(n); }
    bool end_array() {
        --m_depth;
        return m_dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        // The library's message carries line and column for syntax errors; its "[json.exception...] " tag goes.
        std::string what = ex.what();
        auto close = what.find("] ");
        what = close == std::string::npos ? what : what.substr(close + 2);
        if constexpr (std::is_same_v<Exception, nlohmann::detail::parse_error>) {
            m_error = "malformed JSON: " + what;
        } else {
            // The position is past the token: point at its first character instead.
            m_error = what + " at " + lineAndColumn(position - std::min(position, token.size())) + " (beyond the range of a double)";
        }
        return false;
    }

    const std::string& Error() const { return m_error; }

private:
    std::string lineAndColumn(std::size_t position) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < position && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    bool deeper() {
        if (++m_depth <= JsonText::k_MaxDepth) return true;
        m_error = "nested deeper than " + std::to_string(JsonText::k_MaxDepth) + " objects and arrays";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> m_dom;
    std::string_view m_text;
    std::string m_error;
    int m_depth = 0;
};

}  // namespace

bool JsonText::Parse(std::string_view text, json& out, std::string& error, bool comments) {
    json parsed;
    LimitedBuilder builder(parsed, text);
    bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, /*strict=*/true, comments);
    if (!ok || !builder.Error().empty()) {
        error = builder.Error().empty() ? std::string("malformed JSON") : builder.Error();
        return false;
    }
    error.clear();
    out = std::move(parsed);
    return true;
}

bool JsonText::ParseCbor(const std::uint8_t* data, std::size_t size, json& out, std::string& error) {
    json parsed;
    LimitedBuilder builder(parsed, {});
    bool ok = json::sax_parse(data, data + size, &builder, json::input_format_t::cbor, /*strict=*/true);
    if (!ok || !builder.Error().empty()) {
        error = builder.Error().empty() ? std::string("malformed CBOR") : builder.Error();
        return false;
    }
    error.clear();
    out = std::move(parsed);
    return true;
}

}  // namespace engine
