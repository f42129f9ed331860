/*
 * Keeps a material's shader properties in three small name/value lists that are searched from the
 * front. Setters replace or append an entry and raise the version, while getters fall back to zero
 * or null. The constructor fills in the toon defaults, and Serialize passes those same properties
 * through the archive, storing them with the setters when loading. Clone starts from a fresh
 * material and overwrites its lists.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>

#include "engine/content/Archive.h"
#include "engine/render/Texture.h"

namespace engine {

TT_REGISTER_ASSET(Material)

namespace {
// Atomic, so materials constructed on several threads still get different ids; counting starts at
// 1.
std::atomic<std::uint64_t> g_nextSortId{1};

template <class V>
auto findIn(V& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
}
template <class V, class T>
void setIn(V& list, std::string_view name, const T& value) {
    // A known name is overwritten in place, so it occurs once and keeps its position.
    auto it = findIn(list, name);
    if (it == list.end()) list.emplace_back(std::string(name), value);
    else it->second = value;
}
}  // namespace

Material::Material() : m_sortId(g_nextSortId++) {
    // Toon defaults: white albedo, a cool shadow tint, a faint highlight, neutral grading.
    m_colors = {{kColor, {1, 1, 1, 1}},
                {kSpecularColor, {0.25f, 0.25f, 0.25f, 1}},
                {kGoochDarkColor, {0.36f, 0.33f, 0.52f, 1}},
                {kRimColor, {1, 1, 1, 0.18f}}};
    m_floats = {{kSaturation, 1.f}, {kBrightness, 1.f}, {kShininess, 24.f}, {kBands, 3.f}, {kEmission, 0.f}};
    // The null entry makes HasTexture true for the map even before a texture is set.
    m_textures = {{kAlbedoMap, nullptr}};
}

void Material::SetColor(std::string_view name, const glm::vec4& value) {
    setIn(m_colors, name, value);
    ++m_version;
}
glm::vec4 Material::GetColor(std::string_view name) const {
    auto it = findIn(m_colors, name);
    return it == m_colors.end() ? glm::vec4(0.f) : it->second;
}
bool Material::HasColor(std::string_view name) const { return findIn(m_colors, name) != m_colors.end(); }

void Material::SetFloat(std::string_view name, float value) {
    setIn(m_floats, name, value);
    ++m_version;
}
float Material::GetFloat(std::string_view name) const {
    auto it = findIn(m_floats, name);
    return it == m_floats.end() ? 0.f : it->second;
}
bool Material::HasFloat(std::string_view name) const { return findIn(m_floats, name) != m_floats.end(); }

void Material::SetTexture(std::string_view name, const Texture* texture) {
    setIn(m_textures, name, texture);
    ++m_version;
}
const Texture* Material::GetTexture(std::string_view name) const {
    auto it = findIn(m_textures, name);
    return it == m_textures.end() ? nullptr : it->second;
}
bool Material::HasTexture(std::string_view name) const { return findIn(m_textures, name) != m_textures.end(); }

std::unique_ptr<Material> Material::Clone() const {
    // The new object takes its own sort id and starts at version 1; neither is copied.
    auto m = std::make_unique<Material>();
    m->m_colors = m_colors;
    m->m_floats = m_floats;
    m->m_textures = m_textures;
    // A clone of a clone points at the first material: cloning A to B and B to C leaves C with A.
    m->m_original = m_original ? m_original : this;
    std::string base = m_displayName.empty() ? Name() : m_displayName;
    m->m_displayName = base + " (Instance)";
    return m;
}

void Material::Serialize(Archive& a) {
    // The same visitor loads, copies and saves, so each property goes through a local.
    for (const char* name : {kColor, kSpecularColor, kGoochDarkColor, kRimColor}) {
        glm::vec4 c = GetColor(name);
        a(name, c);
        // Writing back only on load keeps a save from raising the version.
        if (a.IsLoading()) SetColor(name, c);
    }
    for (const char* name : {kSaturation, kBrightness, kShininess, kBands, kEmission}) {
        float f = GetFloat(name);
        a(name, f);
        if (a.IsLoading()) SetFloat(name, f);
    }
    Texture* tex = const_cast<Texture*>(GetTexture(kAlbedoMap));
    a(kAlbedoMap, tex);
    if (a.IsLoading()) SetTexture(kAlbedoMap, tex);
}

}  // namespace engine
