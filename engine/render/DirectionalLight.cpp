/*
 * Tracks enabled directional lights and reports which one is the main light and where it shines.
 * OnEnable appends to the list and OnDisable or the destructor removes, with m_registered guarding
 * against double entries.
 */
#include "engine/render/DirectionalLight.h"

#include <algorithm>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"

namespace engine {

TT_REGISTER_COMPONENT(DirectionalLight)

namespace {
std::vector<DirectionalLight*>& registry() {
    static std::vector<DirectionalLight*> list;
    return list;
}
}  // namespace

DirectionalLight::~DirectionalLight() {
    if (m_registered) std::erase(registry(), this);
}

void DirectionalLight::OnEnable() {
    if (!m_registered) registry().push_back(this);
    m_registered = true;
}

void DirectionalLight::OnDisable() {
    if (m_registered) std::erase(registry(), this);
    m_registered = false;
}

// Disabling the front light hands the role to the next in enable order; enabled again, it joins at
// the back.
DirectionalLight* DirectionalLight::Main() { return registry().empty() ? nullptr : registry().front(); }

glm::vec3 DirectionalLight::Direction() const {
    return GetNode() ? glm::normalize(GetNode()->Forward()) : glm::vec3(0.f, -1.f, 0.f);
}

void DirectionalLight::Serialize(Archive& a) {
    a("m_Color", m_Color);
    a("m_Intensity", m_Intensity);
    a("m_AmbientColor", m_AmbientColor);
    a("m_ShadowStrength", m_ShadowStrength);
}

}  // namespace engine
