#pragma once
#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

// A scene or prefab file: the parsed node tree, kept so that every instance reads the same
// document. Built into nodes by SceneLoader / Instantiate; identity follows the path.
class Prefab final : public Asset {
    TT_TYPE(Prefab)
public:
    Prefab() = default;
    explicit Prefab(nlohmann::json document) : m_document(std::move(document)) {}
    const nlohmann::json& Document() const { return m_document; }

private:
    nlohmann::json m_document;
};

}  // namespace engine
