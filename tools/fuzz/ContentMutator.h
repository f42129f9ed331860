#pragma once
#include <nlohmann/json.hpp>

#include <random>
#include <string>

namespace fuzz {

// Damages one JSON document the ways an editor, a bad merge or a disk can: deleted keys, values
// of the wrong kind, truncation, garbage bytes, numbers beyond every range, NaN, deep nesting,
// unknown types and prefabs, references to nodes that do not exist.
class ContentMutator {
public:
    explicit ContentMutator(std::mt19937_64& random) : m_random(random) {}
    // The damaged text of `text` and a short name of what was done ("delete-key /roots/0/name").
    std::string Mutate(const std::string& text, std::string& what);

private:
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }
    std::mt19937_64& m_random;
};

}  // namespace fuzz
