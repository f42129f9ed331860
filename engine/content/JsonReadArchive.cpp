/*
 * Walks a JSON document in step with a Serialize visitor: a field call finds its key in the
 * innermost open frame, converts the value, and on a mismatch reports it and leaves the field
 * alone. Begin and End calls push and pop frames on m_stack and must be balanced, because key
 * lookup, error paths and unknown-field reports all read that stack. Keys that were found collect
 * in m_seen, where each frame owns a stretch, so that closing an object can name the keys no field
 * asked for.
 */
#include "engine/content/JsonReadArchive.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/content/AssetDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/MathUtil.h"

namespace engine {

using nlohmann::json;

// A Save request is treated as Load, since this archive only reads. The root frame pushed here
// stays for the archive's whole life; pop() refuses to remove it.
JsonReadArchive::JsonReadArchive(const json& object, std::string file, std::string basePath, ContentReport& report, Mode mode)
    : m_basePath(std::move(basePath)), m_file(std::move(file)), m_report(report), m_mode(mode == Mode::Save ? Mode::Load : mode) {
    m_stack.reserve(8);
    m_seen.reserve(16);
    push(&object, {}, 0, false);
}

// The current length of m_seen marks where the new frame's keys begin: with three keys recorded so
// far, its own start at index 3. The key is kept as a view, so the caller's name must stay alive
// until the frame is closed.
void JsonReadArchive::push(const json* value, std::string_view key, std::size_t index, bool isElement) {
    m_stack.push_back({value, key, index, isElement, m_seen.size()});
}

void JsonReadArchive::pop() {
    if (m_stack.size() <= 1) return;
    // Cutting m_seen back makes the parent's keys the last stretch again, which reportUnknown
    // relies on when it searches to the end of the vector.
    m_seen.resize(m_stack.back().seenBegin);
    m_stack.pop_back();
}

std::string JsonReadArchive::KindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a bool";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "an unreadable value";
    }
}

// Each character is escaped once, in a single pass, so the '~' of an escape is not escaped again.
// Appending the key "a/b~c" to "/x" gives "/x/a~1b~0c".
std::string JsonReadArchive::JoinPath(const std::string& base, std::string_view key) {
    std::string out = base;
    out += '/';
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string JsonReadArchive::TypeLabel(const std::type_info& type) {
    std::string name = TypeRegistry::NameOf(type);
    if (!name.empty()) return name;
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. If it fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

bool JsonReadArchive::ParseHexColour(std::string_view text, glm::vec4& out) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float parts[4] = {0, 0, 0, 1};
    // Steps over digit pairs, with text[0] being '#'. For "#ff8000" i takes 0, 2 and 4 and gives
    // 1, 128/255 and 0, while alpha keeps its preset 1; nine characters add a fourth step for
    // alpha. A bad digit returns before out is written.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// A null name stands for the frame's own value, which is how array elements are read. A missing
// key, or a named field in a frame that is not an object, gives null without a report, and callers
// then leave the field as it is.
const json* JsonReadArchive::lookup(const char* name) {
    const Frame& f = m_stack.back();
    if (!name) return f.value;
    if (!f.value->is_object()) return nullptr;
    const auto& object = f.value->get_ref<const json::object_t&>();
    auto it = object.find(std::string_view(name));
    if (it == object.end()) return nullptr;
    // Stores the address of the key inside the document, not its text, so the document must not
    // change while the archive is in use.
    m_seen.push_back(&it->first);
    return &it->second;
}

std::string JsonReadArchive::framePath(std::size_t frame) const {
    std::string path = m_basePath;
    // Starts at 1 because the root's own path is m_basePath. With base "/a", a frame for key
    // "items" and one for element 2, the result is "/a/items/2".
    for (std::size_t i = 1; i <= frame; ++i) {
        const Frame& f = m_stack[i];
        if (f.isElement) {
            path += '/';
            path += std::to_string(f.index);
        } else if (!f.key.empty()) {
            path = JoinPath(path, f.key);
        }
    }
    return path;
}

// A null name adds no step: the problem then lies in the open frame's own value.
std::string JsonReadArchive::fieldPath(const char* name) const {
    std::string path = framePath(m_stack.size() - 1);
    return name ? JoinPath(path, name) : path;
}

void JsonReadArchive::mismatch(const char* name, const char* expected, const json& got) {
    m_report.Add(m_file, fieldPath(name), std::string("expected ") + expected + ", got " + KindOf(got));
}

void JsonReadArchive::reportUnknown(std::size_t frame, std::initializer_list<std::string_view> ignored) {
    const Frame& f = m_stack[frame];
    if (m_mode != Mode::Load || !f.value->is_object()) return;
    // The frame's own keys are those read since it opened (its inner frames have been closed).
    auto seenBegin = m_seen.begin() + static_cast<std::ptrdiff_t>(f.seenBegin);
    // Binding by reference matters: m_seen holds the addresses of these stored keys, and keys
    // copied out of the map would match none of them. Comparing addresses also keeps equal names
    // in different objects apart.
    for (const auto& [key, value] : f.value->get_ref<const json::object_t&>()) {
        bool known = std::find(seenBegin, m_seen.end(), &key) != m_seen.end() ||
                     std::find(ignored.begin(), ignored.end(), key) != ignored.end();
        if (!known) m_report.Add(m_file, JoinPath(framePath(frame), key), "unknown field \"" + key + "\"");
    }
}

// EndObject does not report on the root frame, so whoever owns the archive calls this after the
// last field is read and every nested frame is closed.
void JsonReadArchive::ReportUnknownFields(std::initializer_list<std::string_view> ignored) {
    reportUnknown(0, ignored);
}

// --- plain values -------------------------------------------------------------------------

void JsonReadArchive::Value(const char* name, bool& v) {
    const json* j = lookup(name);
    if (!j) return;
    // There is no conversion from numbers: 0 or 1 is reported as a mismatch.
    if (j->is_boolean()) v = j->get<bool>();
    else mismatch(name, "a bool", *j);
}

namespace {
bool wholeNumber(const json& j, long long& out) {
    // Must come before the integer test, which the library also answers with true for unsigned
    // values. A value above the long long maximum is refused here instead of wrapping to a
    // negative one.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Accepts 3.0 and refuses 3.5. The bound lies just under 2^63, about 9.22e18, so the cast
        // that follows is defined.
        if (std::isfinite(d) && std::floor(d) == d && std::abs(d) < 9.0e18) {
            out = static_cast<long long>(d);
            return true;
        }
    }
    return false;
}
// A float field takes any number a float can hold; beyond that the conversion is undefined.
bool floatNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Returning before out is written lets Value(float&) pass the field itself and still keep its
    // value on failure.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace

std::string JsonReadArchive::NumberText(const json& value) {
    return value.is_number() ? value.dump() : KindOf(value);
}

bool JsonReadArchive::ReadFloat(const json& value, float& out) { return floatNumber(value, out); }

void JsonReadArchive::Value(const char* name, int& v) {
    const json* j = lookup(name);
    if (!j) return;
    long long wide = 0;
    if (!wholeNumber(*j, wide)) {
        if (j->is_number()) m_report.Add(m_file, fieldPath(name), "expected a whole number, got " + NumberText(*j));
        else mismatch(name, "a whole number", *j);
        return;
    }
    // Reading through long long separates two complaints: 2.5 fails above as not whole, while
    // 3000000000 is whole but does not fit an int and gets the range message.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        m_report.Add(m_file, fieldPath(name), "expected a whole number from " + std::to_string(std::numeric_limits<int>::min()) +
                                                  " to " + std::to_string(std::numeric_limits<int>::max()) + ", got " + NumberText(*j));
        return;
    }
    v = static_cast<int>(wide);
}

void JsonReadArchive::Value(const char* name, long long& v) {
    const json* j = lookup(name);
    if (!j) return;
    long long wide = 0;
    if (wholeNumber(*j, wide)) v = wide;
    else if (j->is_number()) m_report.Add(m_file, fieldPath(name), "expected a whole number within 64 bits, got " + NumberText(*j));
    else mismatch(name, "a whole number", *j);
}

void JsonReadArchive::Value(const char* name, float& v) {
    const json* j = lookup(name);
    if (!j) return;
    if (floatNumber(*j, v)) return;
    if (j->is_number()) m_report.Add(m_file, fieldPath(name), "expected a number within the float range, got " + NumberText(*j));
    else mismatch(name, "a number", *j);
}

void JsonReadArchive::Value(const char* name, double& v) {
    const json* j = lookup(name);
    if (!j) return;
    // Any JSON number is taken without a range check. Integers beyond 2^53 may be rounded to the
    // nearest double.
    if (j->is_number()) v = j->get<double>();
    else mismatch(name, "a number", *j);
}

void JsonReadArchive::Value(const char* name, std::string& v) {
    const json* j = lookup(name);
    if (!j) return;
    if (j->is_string()) v = j->get<std::string>();
    else mismatch(name, "a string", *j);
}

// Reads exactly N numbers, all or nothing: they go into a temporary, and out is assigned after the
// last one passes. For a vec3, [1, 2, "x"] reports element 2 and leaves the field untouched. With
// whole set, elements must also fit an int. A false return means the problem has already been
// reported.
template <int N, class V>
bool JsonReadArchive::readNumbers(const char* name, const json* j, V& out, bool whole) {
    std::string expected = "expected an array of " + std::to_string(N) + (whole ? " whole numbers" : " numbers");
    if (!j->is_array()) {
        m_report.Add(m_file, fieldPath(name), expected + ", got " + KindOf(*j));
        return false;
    }
    if (j->size() != static_cast<std::size_t>(N)) {
        m_report.Add(m_file, fieldPath(name), expected + ", got an array of " + std::to_string(j->size()));
        return false;
    }
    V parsed{};
    for (std::size_t i = 0; i < j->size(); ++i) {
        const json& e = (*j)[i];
        long long wide = 0;
        float number = 0;
        bool inRange = whole ? wholeNumber(e, wide) && wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()
                             : floatNumber(e, number);
        if (inRange) {
            parsed[static_cast<int>(i)] = whole ? static_cast<typename V::value_type>(wide) : static_cast<typename V::value_type>(number);
            continue;
        }
        // Picks the wording for the failed element: "x" is named by its kind, 1.5 in a
        // whole-number vector is not a whole number, and 3000000000 there is out of range.
        std::string what = !e.is_number() ? KindOf(e)
                           : whole && !wholeNumber(e, wide) ? NumberText(e) + ", not a whole number"
                                                            : NumberText(e) + ", out of range";
        m_report.Add(m_file, fieldPath(name), expected + ", element " + std::to_string(i) + " is " + what);
        return false;
    }
    out = parsed;
    return true;
}

void JsonReadArchive::Value(const char* name, glm::vec2& v) {
    if (const json* j = lookup(name)) readNumbers<2>(name, j, v, false);
}

void JsonReadArchive::Value(const char* name, glm::ivec2& v) {
    if (const json* j = lookup(name)) readNumbers<2>(name, j, v, true);
}

void JsonReadArchive::Value(const char* name, glm::vec3& v) {
    if (const json* j = lookup(name)) readNumbers<3>(name, j, v, false);
}

void JsonReadArchive::Value(const char* name, glm::vec4& v) {
    const json* j = lookup(name);
    if (!j) return;
    // Colours: [r, g, b, a], [r, g, b] (opaque) or "#rrggbb" / "#rrggbbaa".
    if (j->is_string()) {
        if (!ParseHexColour(j->get<std::string>(), v))
            m_report.Add(m_file, fieldPath(name), "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + j->get<std::string>() + "\"");
        return;
    }
    // Three elements have to be caught before the general read below, which would reject the array
    // for its length.
    if (j->is_array() && j->size() == 3) {
        glm::vec3 rgb;
        if (readNumbers<3>(name, j, rgb, false)) v = glm::vec4(rgb, 1.f);
        return;
    }
    readNumbers<4>(name, j, v, false);
}

void JsonReadArchive::Value(const char* name, glm::quat& v) {
    const json* j = lookup(name);
    if (!j) return;
    glm::vec3 euler;
    bool ok = j->is_array() && j->size() == 3;
    // Stops at the first element that is not a usable number. A half-filled euler does no harm, as
    // v is assigned only when all three were read.
    for (std::size_t i = 0; ok && i < 3; ++i) ok = floatNumber((*j)[i], euler[static_cast<int>(i)]);
    if (!ok) {
        mismatch(name, "Euler angles [x, y, z] in degrees", *j);
        return;
    }
    v = math::EulerToQuat(euler);
}

// Delivers just the text; matching it to an enum value is left to the caller, who comes back
// through BadEnum when no name fits. BadEnum builds its path from the frame open at that moment,
// so it has to be called before another frame is opened or closed.
bool JsonReadArchive::EnumValue(const char* name, std::string& text) {
    const json* j = lookup(name);
    if (!j) return false;
    if (!j->is_string()) {
        mismatch(name, "a name", *j);
        return false;
    }
    text = j->get<std::string>();
    return true;
}

void JsonReadArchive::BadEnum(const char* name, const std::string& text) {
    m_report.Add(m_file, fieldPath(name), "unknown name \"" + text + "\"");
}

// --- references ---------------------------------------------------------------------------

bool JsonReadArchive::Reference(const char* name, Object*& object, const std::type_info& type, ObjectFilter accepts,
                                ReferenceSlot slot) {
    const json* j = lookup(name);
    if (!j) return false;
    if (m_referenceReader) {
        // From here the outcome belongs to the reader, which delivers it through slot, perhaps
        // later. The false below says that object itself was not set.
        m_referenceReader(*j, slot, type, accepts, fieldPath(name));
        return false;
    }
    if (j->is_null()) {
        object = nullptr;
        return true;
    }
    m_report.Add(m_file, fieldPath(name), "a reference to a node or component cannot be used here");
    return false;
}

bool JsonReadArchive::AssetReference(const char* name, Asset*& asset, const std::type_info& type, AssetFilter accepts) {
    const json* j = lookup(name);
    if (!j) return false;
    // An installed reader replaces everything below, so handling null and applying the type filter
    // become its job.
    if (m_assetReader) return m_assetReader(*j, asset, type, accepts, fieldPath(name));
    if (j->is_null()) {
        asset = nullptr;
        return true;
    }
    if (!j->is_string()) {
        mismatch(name, "an asset path", *j);
        return false;
    }
    std::string path = j->get<std::string>();
    AssetDatabase& db = AssetDatabase::Instance();
    // Asked separately so that a wrong path is reported against the field that names it, not as a
    // failed load.
    if (!db.Exists(path)) {
        m_report.Add(m_file, fieldPath(name), "missing asset \"" + path + "\"");
        return false;
    }
    Asset* loaded = db.LoadForReference(path, type, m_report);
    if (!loaded) return false;  // the asset's own file reported why
    // The filter runs before the assignment, so an asset of the wrong type does not reach the
    // field.
    if (!accepts(loaded)) {
        m_report.Add(m_file, fieldPath(name),
                     "expected an asset of type " + TypeLabel(type) + ", got " + loaded->TypeName() + " \"" + path + "\"");
        return false;
    }
    asset = loaded;
    return true;
}

// --- arrays and records -------------------------------------------------------------------

bool JsonReadArchive::BeginArray(const char* name, std::size_t& size) {
    // On false no frame has been pushed, and the caller must not call EndArray. The same holds for
    // BeginObject and EndObject.
    const json* j = lookup(name);
    if (!j) return false;
    if (!j->is_array()) {
        mismatch(name, "an array", *j);
        return false;
    }
    size = j->size();
    // An array inside an array has no name and adds no step to the path, because the enclosing
    // element already supplied its index.
    push(j, name ? std::string_view(name) : std::string_view(), 0, false);
    return true;
}

void JsonReadArchive::BeginElement(std::size_t index) {
    const Frame& array = m_stack.back();
    // The index must be below the size BeginArray gave, as this lookup is unchecked. The element's
    // address is worked out before push runs, which may reallocate m_stack and leave the array
    // reference dangling.
    push(&(*array.value)[index], {}, index, true);
}

void JsonReadArchive::EndElement() { pop(); }

void JsonReadArchive::EndArray() { pop(); }

bool JsonReadArchive::BeginObject(const char* name) {
    const json* j = lookup(name);
    if (!j) return false;
    if (!j->is_object()) {
        mismatch(name, "an object", *j);
        return false;
    }
    push(j, name ? std::string_view(name) : std::string_view(), 0, false);
    return true;
}

void JsonReadArchive::EndObject() {
    if (m_stack.size() <= 1) return;
    // Comes before pop(), which discards the keys this object has read. The guard above keeps a
    // surplus call from closing the root.
    reportUnknown(m_stack.size() - 1, {});
    pop();
}

}  // namespace engine
