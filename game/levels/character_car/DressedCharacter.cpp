/*
 * Dresses a reusable character from pieces already in its node tree, switching nodes on and off
 * and swapping materials. setRefs gathers the renderers; OnEnable then hides the previous set,
 * settles the gender, draws a top and a body outfit and looks their meshes up among those
 * renderers. The pieces now worn are kept in m_ShownVisuals, which Color() and setVisualLayer()
 * read. SetGender has to come after Init, which clears the gender, and before OnEnable, which uses
 * it.
 */
#include "game/levels/character_car/DressedCharacter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameConfig.h"
#include "game/levels/cloth/CharacterVisualData.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

void DressedCharacter::Serialize(engine::Archive& a) {
    CharacterBase::Serialize(a);
    a("m_RawVisuals", m_RawVisuals);
}

glm::vec4 DressedCharacter::Color() const {
    const engine::MeshRenderer* top = m_ShownVisuals.empty() ? nullptr : m_ShownVisuals.front().Get();
    const engine::Material* material = top ? top->SharedMaterial() : nullptr;
    // With nothing shown yet, or no material on the front renderer, the answer is plain white.
    return material ? material->Color() : glm::vec4(1.f);
}

void DressedCharacter::setRefs() {
    CharacterBase::setRefs();
    m_Hair = nullptr;
    if (engine::Node* hair = SDK::Extensions::FindingChildExtension::FindDeepChild(GetNode(), "HAIR"))
        m_Hair = hair->GetComponent<engine::MeshRenderer>();
    // Emptied first, so gathering twice does not list a renderer twice.
    m_RawVisuals.clear();
    for (engine::MeshRenderer* renderer : GetNode()->GetComponentsInChildren<engine::MeshRenderer>(true))
        m_RawVisuals.emplace_back(renderer);
}

void DressedCharacter::Init(const CharacterCarMatchingConfig* config) {
    CharacterBase::Init(config);
    // Back to unset: until SetGender is called again, each OnEnable that finds a GameConfig draws
    // a gender.
    m_IsMan.reset();
}

engine::MeshRenderer* DressedCharacter::findRenderer(const engine::Mesh* mesh) const {
    for (const engine::Handle<engine::MeshRenderer>& renderer : m_RawVisuals)
        if (renderer && renderer->SharedMesh() == mesh) return renderer.Get();
    engine::Log::Error("SkinnedMeshRenderer wasn't found!");
    return nullptr;
}

void DressedCharacter::OnEnable() {
    CharacterBase::OnEnable();
    for (const engine::Handle<engine::MeshRenderer>& shown : m_ShownVisuals)
        if (shown) shown->GetNode()->SetActive(false);
    // Emptied before the config check, so an early return leaves no hidden pieces for Color() to
    // read.
    m_ShownVisuals.clear();
    GameConfig* config = GameConfig::Instance();
    if (!config) return;
    DressedCharacterVisualProvider& provider = config->GamePlay().CharacterVisualProvider;
    // A set gender holds from show to show; a drawn one is not written back to m_IsMan, so the
    // next show draws again. A draw of 73 gives a man, 50 or less a woman.
    const bool isMan = m_IsMan ? *m_IsMan : engine::Random::Range(0.f, 100.f) > 50.f;
    m_ShownAsMan = isMan;
    GenderVisual& wardrobe = isMan ? provider.Man : provider.Woman;
    wearSkin(isMan);
    wearHair(isMan);
    const engine::Material* cloth = provider.GetClothMaterial(m_Config);
    if (!cloth) engine::Log::Error("Material wasn't found for " + (m_Config ? m_Config->Name() : std::string("none")));

    if (engine::MeshRenderer* top = findRenderer(wardrobe.TopVisual.GetRandom())) {
        top->GetNode()->SetActive(true);
        top->SetSharedMaterial(cloth);
        // The top goes in before the body, because Color() takes the front entry.
        m_ShownVisuals.emplace_back(top);
    }
    const DressedCharacterConfig* outfit = wardrobe.BodyVisual.GetRandom();
    if (engine::MeshRenderer* body = outfit ? findRenderer(outfit->Mesh) : nullptr) {
        body->GetNode()->SetActive(true);
        std::vector<const engine::Material*> materials;
        const engine::Material* own = m_Config ? m_Config->CharacterMaterial : nullptr;
        // The materials follow the order of the flags: true, false, true gives own, cloth, own.
        for (bool isOwnColour : outfit->BodyMaterialPlacement) materials.push_back(isOwnColour ? own : cloth);
        body->SetSharedMaterials(std::move(materials));
        m_ShownVisuals.emplace_back(body);
    }
}

void DressedCharacter::wearHair(bool isMan) {
    engine::MeshRenderer* hair = m_Hair.Get();
    if (!hair) return;
    // Women show a hairstyle of the looks below their hat; men's hair stays under the cap.
    const ClothMatching::CharacterVisualData* looks = isMan ? nullptr : looksOf(false);
    const engine::Mesh* style = looks ? looks->Hair.GetData() : nullptr;
    // For a man, or when no looks are found, style is null: the node goes dark and keeps its last
    // mesh.
    hair->GetNode()->SetActive(style != nullptr);
    if (style) hair->SetSharedMesh(style);
}

void DressedCharacter::setVisualLayer(int layer) {
    for (const engine::Handle<engine::MeshRenderer>& shown : m_ShownVisuals)
        if (shown) shown->GetNode()->SetLayer(layer);
    if (engine::MeshRenderer* hair = m_Hair.Get()) hair->GetNode()->SetLayer(layer);
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::DressedCharacter)
