/*
 * Draws one kind of damage and applies it either to the raw text or to a parsed copy that is
 * dumped again. Truncation and garbage work on bytes and need no valid JSON, while the other kinds
 * pick a node from a flat list of pointers into the document. The description doubles as the sign
 * of success: a kind that finds no candidate leaves it empty, and the text is then cut in half
 * instead. Callers must therefore pass it in empty.
 */
#include "tools/fuzz/ContentMutator.h"

#include <vector>

namespace fuzz {

namespace {

using nlohmann::json;

// Every value of the document with its pointer, parents before children.
void collect(json& value, const json::json_pointer& at, std::vector<std::pair<json::json_pointer, json*>>& out) {
    // The raw pointers hold only while the tree keeps its shape. Mutate changes one node per parse
    // and follows no other pointer afterwards.
    out.emplace_back(at, &value);
    if (value.is_object())
        for (auto& [key, child] : value.items()) collect(child, at / key, out);
    else if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i) collect(value[i], at / i, out);
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

std::string ContentMutator::Mutate(const std::string& text, std::string& what) {
    enum Kind { DeleteKey, WrongType, Truncate, Garbage, HugeNumber, NaN, DeepNesting, UnknownType, UnknownPrefab, BadReference, Count };
    Kind kind = static_cast<Kind>(pick(Count));
    if (kind == Truncate) {
        // The cut lies between 0 and size - 1, so a text that isn't empty loses at least its last
        // byte.
        std::size_t cut = text.empty() ? 0 : pick(text.size());
        what = "truncate at " + std::to_string(cut);
        return text.substr(0, cut);
    }
    if (kind == Garbage) {
        std::string out = text;
        std::size_t at = out.empty() ? 0 : pick(out.size());
        std::string junk;
        // One to 16 bytes of any value. The length is drawn once in the loop's initialiser,
        // because drawing it in the condition would change it on each pass.
        for (std::size_t i = 0, n = 1 + pick(16); i < n; ++i) junk += static_cast<char>(pick(256));
        out.insert(at, junk);
        what = "garbage at " + std::to_string(at);
        return out;
    }
    // With exceptions off, a syntax error comes back as a discarded value. Comments in the input
    // are accepted but don't survive the dump.
    json doc = json::parse(text, nullptr, false, /*ignore_comments=*/true);
    if (doc.is_discarded()) {
        what = "unparsable original, garbage appended";
        return text + "\x01";
    }
    std::vector<std::pair<json::json_pointer, json*>> values;
    collect(doc, json::json_pointer(), values);
    // Text edits that nlohmann cannot represent (NaN, 1e309, deep nesting) go in as a marker
    // string that is replaced in the dumped text.
    const std::string marker = "\"@@FUZZ@@\"";
    std::string replacement;
    // pick subtracts 1 from an unsigned count and so must not be given 0. This list holds at least
    // the root, but the filtered lists below need their own empty check.
    auto any = [&]() -> std::pair<json::json_pointer, json*>& { return values[pick(values.size())]; };
    // The root's pointer prints as an empty string, so it is shown as "/".
    auto whereOf = [](const json::json_pointer& p) { return p.to_string().empty() ? std::string("/") : p.to_string(); };
    switch (kind) {
        case DeleteKey: {
            std::vector<std::pair<json::json_pointer, json*>> objects;
            // Empty objects are left out because they have no key to delete.
            for (auto& v : values)
                if (v.second->is_object() && !v.second->empty()) objects.push_back(v);
            if (objects.empty()) break;
            auto& [at, obj] = objects[pick(objects.size())];
            auto it = obj->begin();
            std::advance(it, static_cast<long>(pick(obj->size())));
            what = "delete-key " + whereOf(at / it.key());
            obj->erase(it.key());
            break;
        }
        case WrongType: {
            auto& [at, v] = any();
            const json kinds[] = {json("text"), json(7), json(-1.5), json::array({1, 2}), json::object(), json(nullptr), json(true)};
            *v = kinds[pick(std::size(kinds))];
            what = "wrong-type " + whereOf(at) + " = " + v->dump();
            break;
        }
        case HugeNumber: {
            std::vector<std::pair<json::json_pointer, json*>> numbers;
            for (auto& v : values)
                if (v.second->is_number()) numbers.push_back(v);
            // A document without numbers gets the huge number in place of some other value, so
            // this kind applies to whatever parses.
            auto& [at, v] = numbers.empty() ? any() : numbers[pick(numbers.size())];
            const char* huge[] = {"1e309", "-1e309", "1e300", "-1e300", "3e38", "-2147483649", "2147483648", "9223372036854775808",
                                  "18446744073709551616", "-9223372036854775809", "1e-400", "-0"};
            // Kept as text because a stored double would lose it: 1e309 overflows and 1e-400
            // rounds to zero.
            replacement = huge[pick(std::size(huge))];
            *v = "@@FUZZ@@";
            what = "number " + whereOf(at) + " = " + replacement;
            break;
        }
        case NaN: {
            auto& [at, v] = any();
            replacement = pick(2) ? "NaN" : "Infinity";
            *v = "@@FUZZ@@";
            what = "nan " + whereOf(at) + " = " + replacement;
            break;
        }
        case DeepNesting: {
            auto& [at, v] = any();
            int depth = pick(2) ? 100000 : 200;
            // Depth 200 gives 200 opening brackets, a 1 and 200 closing ones. Built as text, it
            // needs no recursion here even at 100000.
            replacement = repeat("[", depth) + "1" + repeat("]", depth);
            *v = "@@FUZZ@@";
            what = "nesting " + whereOf(at) + " depth " + std::to_string(depth);
            break;
        }
        case UnknownType:
        case UnknownPrefab: {
            const char* key = kind == UnknownType ? "type" : "prefab";
            std::vector<std::pair<json::json_pointer, json*>> holders;
            for (auto& v : values)
                if (v.second->is_object() && v.second->contains(key)) holders.push_back(v);
            if (holders.empty()) break;
            auto& [at, obj] = holders[pick(holders.size())];
            (*obj)[key] = kind == UnknownType ? "NoSuchType" : "prefabs/NoSuchPrefab.json";
            what = std::string(kind == UnknownType ? "unknown-type " : "unknown-prefab ") + whereOf(at);
            break;
        }
        case BadReference: {
            // Node paths and asset paths are the strings with a '/' in them, or any field value.
            std::vector<std::pair<json::json_pointer, json*>> strings;
            for (auto& v : values)
                if (v.second->is_string()) strings.push_back(v);
            if (strings.empty()) break;
            auto& [at, v] = strings[pick(strings.size())];
            *v = pick(2) ? "No/Such/Node" : "../outside.json";
            what = "bad-reference " + whereOf(at) + " = " + v->dump();
            break;
        }
        default: break;
    }
    if (what.empty()) {
        what = "truncate (nothing else applies)";
        return text.substr(0, text.size() / 2);
    }
    // The marker includes its quotes, so the replacement lands as a bare token: "a": "@@FUZZ@@"
    // with 1e309 becomes "a": 1e309.
    std::string out = doc.dump(1);
    if (!replacement.empty())
        if (auto m = out.find(marker); m != std::string::npos) out.replace(m, marker.size(), replacement);
    return out;
}

}  // namespace fuzz
