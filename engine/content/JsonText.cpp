/*
 * Turns JSON text or CBOR bytes into a json document and gives malformed input back as a message.
 * Parse lets the library's event parser drive LimitedBuilder, which forwards the events to the
 * library's document builder; ParseCbor runs CborDecoder, a recursive reader over a byte range.
 * Both stop at JsonText::k_MaxDepth nested containers, which also bounds the decoder's recursion.
 * Each fills a local document and moves it out on success, so a failed call leaves the caller's
 * document as it was.
 */
#include "engine/content/JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include <string>
#include <type_traits>

namespace engine {

namespace {

using nlohmann::json;

// Builds the document through the library's own builder, but stops at the first error (kept as
// text instead of thrown) and refuses to open an object or array past the depth limit.
class LimitedBuilder {
public:
    // The text is kept as a view for working out error positions, so it must outlive the builder.
    LimitedBuilder(json& out, std::string_view text) : m_dom(out, /*allow_exceptions=*/false), m_text(text) {}

    // A false return from one of these handlers makes the parser stop.
    bool null() { return m_dom.null(); }
    bool boolean(bool v) { return m_dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return m_dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return m_dom.number_float(v, s); }
    bool string(json::string_t& v) { return m_dom.string(v); }
    bool binary(json::binary_t& v) { return m_dom.binary(v); }
    bool key(json::string_t& v) { return m_dom.key(v); }
    // The depth test comes first, so a refused container is never opened in the document builder.
    bool start_object(std::size_t n) { return deeper() && m_dom.start_object(n); }
    bool end_object() {
        // Undoes the increment in deeper(), so m_depth counts the containers open now and not all
        // those met: [[], []] peaks at 2.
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
        // Drops everything up to the first "] ". A message without such a tag is kept whole.
        auto close = what.find("] ");
        what = close == std::string::npos ? what : what.substr(close + 2);
        // Syntax errors arrive as parse_error. The other branch handles a number too large for a
        // double, such as 1e999; its std::min keeps the unsigned subtraction from wrapping.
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
        // Exactly k_MaxDepth open containers are allowed; opening one more sets the error that
        // Parse picks up.
        if (++m_depth <= JsonText::k_MaxDepth) return true;
        m_error = "nested deeper than " + std::to_string(JsonText::k_MaxDepth) + " objects and arrays";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> m_dom;
    std::string_view m_text;
    std::string m_error;
    int m_depth = 0;
};

// Decodes the CBOR our cache writes (json::to_cbor) straight into a document: strings are made
// whole, objects filled in key order at their end. Anything else (tags, indefinite lengths, a
// value cut short) is refused with a reason, and the caller reads the JSON text instead.
class CborDecoder {
public:
    // The bytes are not copied and must stay valid while decoding. An empty range fails at the
    // first head as cut short.
    CborDecoder(const std::uint8_t* data, std::size_t size) : m_at(data), m_end(data + size) {}

    bool Document(json& out) {
        if (!value(out, 0)) return false;
        // The input must hold exactly one value, so leftover bytes make the whole document fail.
        if (m_at != m_end) return fail("bytes after the document");
        return true;
    }
    const std::string& Error() const { return m_error; }

private:
    bool fail(const char* why) {
        // Keeps the first reason, the one closest to the cause, when outer calls fail in turn.
        // Returning false lets callers write return fail(...).
        if (m_error.empty()) m_error = std::string("malformed CBOR: ") + why;
        return false;
    }
    bool bytes(std::size_t n, const std::uint8_t*& start) {
        // Compares with the bytes left instead of computing m_at + n, which could run past the
        // buffer. This is the one place that moves m_at, so the cursor cannot pass m_end.
        if (static_cast<std::size_t>(m_end - m_at) < n) return fail("cut short");
        start = m_at;
        m_at += n;
        return true;
    }
    // The argument of a head whose low five bits are `info`.
    bool argument(std::uint8_t info, std::uint64_t& out) {
        // Values below 24 are the argument itself; 24 to 27 say that 1, 2, 4 or 8 big-endian bytes
        // follow. For the bytes 19 01 00 in hex, info is 25, n is 2 and the result is 256.
        if (info < 24) {
            out = info;
            return true;
        }
        if (info > 27) return fail("indefinite or reserved length");
        const std::size_t n = std::size_t{1} << (info - 24);
        const std::uint8_t* p = nullptr;
        if (!bytes(n, p)) return false;
        out = 0;
        for (std::size_t i = 0; i < n; ++i) out = (out << 8) | p[i];
        return true;
    }
    bool text(std::uint64_t length, std::string& out) {
        const std::uint8_t* p = nullptr;
        // The length is compared as 64 bits before it is narrowed, so a huge one cannot shrink to
        // a plausible size where size_t is smaller.
        if (length > static_cast<std::uint64_t>(m_end - m_at) || !bytes(static_cast<std::size_t>(length), p)) return fail("cut short");
        out.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
        return true;
    }
    static double half(std::uint16_t h) {
        const int exponent = (h >> 10) & 0x1f;
        const int mantissa = h & 0x3ff;
        // Exponent 0 means a subnormal without the implied 1024, and 31 means infinity or NaN. For
        // 0x3C00 the exponent is 15 and the mantissa 0, so 1024 * 2^-10 gives 1.
        double v = exponent == 0    ? std::ldexp(mantissa, -24)
                   : exponent != 31 ? std::ldexp(mantissa + 1024, exponent - 25)
                   : mantissa == 0  ? std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::quiet_NaN();
        return (h & 0x8000) ? -v : v;
    }

    // Reads one item and recurses for containers; depth is the number of containers around it. On
    // failure out may be partly filled, which is harmless because ParseCbor drops it.
    bool value(json& out, int depth) {
        const std::uint8_t* head = nullptr;
        if (!bytes(1, head)) return false;
        const std::uint8_t major = *head >> 5, info = *head & 0x1f;
        std::uint64_t n = 0;
        // Split off before argument(), because for major type 7 the low bits choose a constant or
        // a float width, not a length.
        if (major == 7) return simple(info, out);
        if (!argument(info, n)) return false;
        switch (major) {
            case 0: out = static_cast<json::number_unsigned_t>(n); return true;
            case 1:
                if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return fail("a negative number beyond 64 bits");
                // An encoded n stands for -1 - n, so 0 gives -1. The largest n let through gives
                // exactly the smallest int64, without overflow.
                out = static_cast<json::number_integer_t>(-1 - static_cast<std::int64_t>(n));
                return true;
            case 2: {
                const std::uint8_t* p = nullptr;
                if (n > static_cast<std::uint64_t>(m_end - m_at) || !bytes(static_cast<std::size_t>(n), p)) return fail("cut short");
                out = json::binary(std::vector<std::uint8_t>(p, p + n));
                return true;
            }
            case 3: {
                std::string s;
                if (!text(n, s)) return false;
                out = std::move(s);
                return true;
            }
            case 4: {
                // The outermost container has depth 0, so k_MaxDepth levels pass and the next is
                // refused, the same limit as for JSON text.
                if (depth >= JsonText::k_MaxDepth) return deeper();
                // Every element takes a byte at least: a count beyond the bytes left is a lie.
                if (n > static_cast<std::uint64_t>(m_end - m_at)) return fail("cut short");
                out = json::array();
                auto& array = out.get_ref<json::array_t&>();
                // The check above bounds this allocation by the input's size. The array is not
                // resized again, so the element references stay valid during the recursion.
                array.resize(static_cast<std::size_t>(n));
                for (json& element : array)
                    if (!value(element, depth + 1)) return false;
                return true;
            }
            case 5: {
                if (depth >= JsonText::k_MaxDepth) return deeper();
                // An entry needs at least one byte for its key and one for its value: with 6 bytes
                // left, at most 3 entries can be real.
                if (n > static_cast<std::uint64_t>(m_end - m_at) / 2) return fail("cut short");
                out = json::object();
                auto& object = out.get_ref<json::object_t&>();
                std::string key;
                for (std::uint64_t i = 0; i < n; ++i) {
                    const std::uint8_t* keyHead = nullptr;
                    std::uint64_t length = 0;
                    if (!bytes(1, keyHead)) return false;
                    if ((*keyHead >> 5) != 3) return fail("an object key that is not a string");
                    if (!argument(*keyHead & 0x1f, length) || !text(length, key)) return false;
                    // The writer puts keys in order, so each goes at the end; a repeated key keeps its last value.
                    auto it = object.emplace_hint(object.end(), std::move(key), nullptr);
                    // Decodes straight into the map's slot; for a repeated key that is the
                    // existing entry, which gets overwritten. The moved-from key string is
                    // assigned anew by text() in the next round.
                    if (!value(it->second, depth + 1)) return false;
                }
                return true;
            }
            default: return fail("a tag");
        }
    }

    bool simple(std::uint8_t info, json& out) {
        const std::uint8_t* p = nullptr;
        switch (info) {
            case 20: out = false; return true;
            case 21: out = true; return true;
            case 22: out = nullptr; return true;
            case 25: {
                if (!bytes(2, p)) return false;
                out = half(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
                return true;
            }
            case 26: {
                if (!bytes(4, p)) return false;
                // Shifting the bytes together, highest first, gives the same bits on any host byte
                // order. The memcpy then reinterprets them without breaking aliasing rules.
                const std::uint32_t bits = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
                float f;
                std::memcpy(&f, &bits, 4);
                out = static_cast<double>(f);
                return true;
            }
            case 27: {
                if (!bytes(8, p)) return false;
                std::uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits = (bits << 8) | p[i];
                double d;
                std::memcpy(&d, &bits, 8);
                out = d;
                return true;
            }
            default: return fail("an unknown simple value");
        }
    }
    bool deeper() {
        // Leaves out the "malformed CBOR" prefix, since the bytes may be well formed and merely
        // nested too deeply.
        if (m_error.empty()) m_error = "nested deeper than " + std::to_string(JsonText::k_MaxDepth) + " objects and arrays";
        return false;
    }

    const std::uint8_t* m_at;
    const std::uint8_t* m_end;
    std::string m_error;
};

}  // namespace

bool JsonText::Parse(std::string_view text, json& out, std::string& error, bool comments) {
    json parsed;
    LimitedBuilder builder(parsed, text);
    bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, /*strict=*/true, comments);
    // The generic text covers a parse that stopped without the builder recording a reason. Strict
    // mode above also refuses anything but whitespace, or comments where enabled, after the
    // document.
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
    CborDecoder decoder(data, size);
    if (!decoder.Document(parsed)) {
        error = decoder.Error();
        return false;
    }
    // Clears any message left from an earlier attempt, so an empty error goes with success.
    error.clear();
    out = std::move(parsed);
    return true;
}

}  // namespace engine
